/** One event as the host's own listener registry delivers it. */
export interface HostEvent {
  event: string;
  payload: unknown;
}

/**
 * What the desktop host injects into every page before the UI's scripts run. `invoke` settles with
 * the command's JSON result or rejects with its error text; the host delivers every bus event by
 * calling `dispatch(name, payload)`. A host script that keeps its own listener registry offers
 * `listen`; otherwise the UI installs `dispatch` itself.
 */
export interface HostBridge {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  dispatch?: (name: string, payload: unknown) => void;
  listen?: (name: string, callback: (event: HostEvent) => void) => () => void;
  /** The backend the desktop app was built for. */
  apiBaseUrl?: string;
}

declare global {
  interface Window {
    __VELMIRANO__?: HostBridge;
  }
}
