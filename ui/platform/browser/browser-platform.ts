import type { CommandArgs, Platform } from "../types";
import { requireText } from "./command-args";
import { BroadcastBus } from "./broadcast-bus";
import { CredentialStore } from "./credential-store";
import { TaskWindow } from "./task-window";
import { renewAccessToken } from "./token-refresh";
import {
  isNotificationPermitted,
  requestNotificationPermission,
  showNotification,
} from "./web-notifications";

export interface BrowserPlatformOptions {
  apiBaseUrl: string;
  /** The page's window; read on use, so the module can load where there is none. */
  window?: () => Window;
  /** Where the credentials live; the window's local storage unless given. */
  storage?: () => Storage;
  channelName?: string;
}

type Command = (args: CommandArgs) => unknown;

/** The web build: the desktop host's commands and shell services emulated in the browser. */
export function createBrowserPlatform(options: BrowserPlatformOptions): Platform {
  const win = options.window ?? (() => window);
  const credentials = new CredentialStore(options.storage ?? (() => win().localStorage));
  const taskWindow = new TaskWindow(win);
  const bus = new BroadcastBus(options.channelName ?? "velmirano-events");

  const commands: Record<string, Command> = {
    store_auth_data: (args) => credentials.store(args),
    get_auth_data: () => credentials.load(),
    is_authenticated: () => credentials.load() !== null,
    clear_auth_data: () => credentials.clear(),
    update_access_token: (args) =>
      credentials.updateAccessToken(requireText("update_access_token", args, "token")),
    async refresh_access_token() {
      const current = credentials.load();
      if (!current) throw "No auth data found";
      const token = await renewAccessToken(options.apiBaseUrl, current.refresh_token);
      credentials.updateAccessToken(token);
      return token;
    },
    open_task_window: (args) => taskWindow.open(args),
    close_task_window: () => taskWindow.close(),
    resize_task_window: (args) => taskWindow.resize(args),
    is_task_window_open: () => {
      try {
        return taskWindow.isOpen();
      } catch {
        return false;
      }
    },
    open_url: (args) => {
      const url = requireText("open_url", args, "url");
      // Like the desktop host, hand only web addresses on: a javascript: URL would run code.
      if (!/^https?:/i.test(url)) throw "Failed to open URL: only http and https addresses open";
      win().open(url, "_blank", "noopener");
      return null;
    },
  };

  return {
    kind: "browser",
    async invoke<T>(cmd: string, args: CommandArgs = {}) {
      const command = Object.hasOwn(commands, cmd) ? commands[cmd] : undefined;
      if (!command) throw `Command ${cmd} not found`;
      return (await command(args)) as T;
    },
    emit: (event, payload) => bus.emit(event, payload),
    listen: (event, handler) => bus.listen(event, handler),
    startDragging: async () => {},
    toggleMaximize: async () => {},
    isNotificationPermitted,
    requestNotificationPermission,
    showNotification,
    checkForUpdate: async () => null,
    downloadAndInstallUpdate: async () => {
      throw new Error("Updates are not available in the web build");
    },
    restart: async () => win().location.reload(),
  };
}
