import { HandlerRegistry } from "./handler-registry";
import type { HostBridge } from "./host-bridge";
import type {
  AvailableUpdate,
  EventHandler,
  Unlisten,
  NotificationPermissionState,
  Platform,
  UpdateProgress,
} from "./types";

/** Internal event through which the host reports the progress of an update download. */
export const UPDATE_PROGRESS_EVENT = "shell.update.progress";

type Subscribe = (event: string, handler: EventHandler) => Unlisten;

/** Where this window's bus events arrive: the host script's registry, or one of our own. */
function eventSource(host: HostBridge): Subscribe {
  const hostListen = host.listen;
  if (hostListen) {
    return (event, handler) => hostListen(event, (delivered) => handler(delivered.payload));
  }
  const handlers = new HandlerRegistry();
  host.dispatch = (name, payload) => handlers.deliver(name, payload);
  return (event, handler) => handlers.add(event, handler);
}

/**
 * The UI inside the desktop host. Shell services travel over the same bridge as the host's own
 * commands, under names of their own:
 *   shell.bus.emit {event, payload}            → null; the host calls dispatch in every window
 *   shell.bus.listen {event}                   → null; this window wants `event` (idempotent)
 *   shell.window.startDrag {} / toggleMaximize {}
 *   shell.notify.permission {request}          → "granted" | "denied" | "default"
 *   shell.notify.show {title, body, icon?}
 *   shell.update.check {}                      → null | {version, currentVersion}
 *   shell.update.downloadAndInstall {}         → null, after dispatching UPDATE_PROGRESS_EVENT
 *                                                payloads to the calling window
 *   shell.process.restart {}
 */
export function createDesktopPlatform(host: HostBridge): Platform {
  const subscribe = eventSource(host);

  const invoke = <T>(cmd: string, args: Record<string, unknown> = {}) =>
    host.invoke(cmd, args) as Promise<T>;
  const call = async (cmd: string, args: Record<string, unknown> = {}) => {
    await host.invoke(cmd, args);
  };

  return {
    kind: "desktop",
    invoke,
    emit: (event, payload) => call("shell.bus.emit", { event, payload }),
    async listen(event, handler) {
      await host.invoke("shell.bus.listen", { event });
      return subscribe(event, handler);
    },
    startDragging: () => call("shell.window.startDrag"),
    toggleMaximize: () => call("shell.window.toggleMaximize"),
    async isNotificationPermitted() {
      const state = await invoke<NotificationPermissionState>("shell.notify.permission", {
        request: false,
      });
      return state === "granted";
    },
    requestNotificationPermission: () =>
      invoke<NotificationPermissionState>("shell.notify.permission", { request: true }),
    showNotification: ({ title, body, icon }) =>
      call("shell.notify.show", icon === undefined ? { title, body } : { title, body, icon }),
    async checkForUpdate() {
      return (await invoke<AvailableUpdate | null>("shell.update.check")) ?? null;
    },
    async downloadAndInstallUpdate(onProgress) {
      const stop = subscribe(UPDATE_PROGRESS_EVENT, (payload) =>
        onProgress(payload as UpdateProgress),
      );
      try {
        await host.invoke("shell.update.downloadAndInstall", {});
      } finally {
        stop();
      }
    },
    restart: () => call("shell.process.restart"),
  };
}
