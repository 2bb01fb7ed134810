import { resolveApiBaseUrl } from "./api-base-url";
import { createBrowserPlatform } from "./browser/browser-platform";
import { createDesktopPlatform } from "./desktop-platform";
import type { CommandArgs, Platform } from "./types";

export type * from "./types";

const host = typeof window === "undefined" ? undefined : window.__VELMIRANO__;

/** The backend: the one the desktop host was built for, else the one this UI was built with. */
export const apiBaseUrl = resolveApiBaseUrl(host?.apiBaseUrl ?? import.meta.env.VITE_API_URL);

/** The program this UI runs in, chosen once when the page loads. */
export const platform: Platform = host
  ? createDesktopPlatform(host)
  : createBrowserPlatform({ apiBaseUrl });

export function invoke<T = unknown>(cmd: string, args?: CommandArgs): Promise<T> {
  return platform.invoke<T>(cmd, args);
}
export const emit: Platform["emit"] = (event, payload) => platform.emit(event, payload);
export const listen: Platform["listen"] = (event, handler) => platform.listen(event, handler);
