import { resolveApiBaseUrl } from "./api-base-url";
import { createDesktopPlatform } from "./desktop-platform";
import type { CommandArgs, Platform } from "./types";

export type * from "./types";

const host = typeof window === "undefined" ? undefined : window.__VELMIRANO__;

/** The backend: the one the desktop host was built for, else the one this UI was built with. */
export const apiBaseUrl = resolveApiBaseUrl(host?.apiBaseUrl ?? import.meta.env.VITE_API_URL);

type Later = Omit<Platform, "kind">;

/**
 * The browser's platform, fetched as the page loads but only where no desktop host is: the
 * desktop app never loads it. Every call waits for it; they are all asynchronous anyway.
 */
function browserPlatformLater(): Platform {
  const loaded = import("./browser/browser-platform").then((module) =>
    module.createBrowserPlatform({ apiBaseUrl }),
  );
  const later = <K extends keyof Later>(name: K) =>
    ((...args: unknown[]) =>
      loaded.then((real) => (real[name] as (...args: unknown[]) => unknown)(...args))) as Later[K];
  return {
    kind: "browser",
    invoke: later("invoke"),
    emit: later("emit"),
    listen: later("listen"),
    startDragging: later("startDragging"),
    toggleMaximize: later("toggleMaximize"),
    isNotificationPermitted: later("isNotificationPermitted"),
    requestNotificationPermission: later("requestNotificationPermission"),
    showNotification: later("showNotification"),
    checkForUpdate: later("checkForUpdate"),
    downloadAndInstallUpdate: later("downloadAndInstallUpdate"),
    restart: later("restart"),
  };
}

/** The program this UI runs in, chosen once when the page loads. */
export const platform: Platform = host ? createDesktopPlatform(host) : browserPlatformLater();

export function invoke<T = unknown>(cmd: string, args?: CommandArgs): Promise<T> {
  return platform.invoke<T>(cmd, args);
}
export const emit: Platform["emit"] = (event, payload) => platform.emit(event, payload);
export const listen: Platform["listen"] = (event, handler) => platform.listen(event, handler);
