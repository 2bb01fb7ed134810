/** Arguments of a native command: one JSON object, keys in camelCase. */
export type CommandArgs = Record<string, unknown>;

export type EventHandler = (payload: unknown) => void;

/** Stops one handler from receiving further events. */
export type Unlisten = () => void;

export type NotificationPermissionState = "granted" | "denied" | "default";

export interface NotificationContent {
  title: string;
  body: string;
  icon?: string;
}

export interface AvailableUpdate {
  version: string;
  currentVersion: string;
}

/** Progress of an update download, as the shell's update service reports it. */
export type UpdateProgress =
  | { event: "Started"; contentLength?: number }
  | { event: "Progress"; chunkLength: number }
  | { event: "Finished" };

/**
 * Everything the UI asks of the program it runs in. Commands reject with the host's error text
 * (a string), exactly as the native side words it.
 */
export interface Platform {
  readonly kind: "desktop" | "browser";
  invoke<T = unknown>(cmd: string, args?: CommandArgs): Promise<T>;
  /** Broadcasts to every window, the sender's own included. */
  emit(event: string, payload: unknown): Promise<void>;
  /** Completes once the bus delivers `event` to this window. */
  listen(event: string, handler: EventHandler): Promise<Unlisten>;
  startDragging(): Promise<void>;
  toggleMaximize(): Promise<void>;
  isNotificationPermitted(): Promise<boolean>;
  requestNotificationPermission(): Promise<NotificationPermissionState>;
  showNotification(content: NotificationContent): Promise<void>;
  /** Null when no newer version is published. */
  checkForUpdate(): Promise<AvailableUpdate | null>;
  downloadAndInstallUpdate(onProgress: (progress: UpdateProgress) => void): Promise<void>;
  restart(): Promise<void>;
}
