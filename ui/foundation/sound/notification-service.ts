import { platform, type Platform } from "@/platform";

type PermissionHeld = "unknown" | "granted" | "denied";

export type NotificationShell = Pick<
  Platform,
  "isNotificationPermitted" | "requestNotificationPermission" | "showNotification"
>;

/** System notifications; permission is asked once, at the first notice of the window's life. */
export function createNotificationService(shell: NotificationShell = platform) {
  let held: PermissionHeld = "unknown";

  async function ensurePermission(): Promise<boolean> {
    if (held !== "unknown") return held === "granted";
    try {
      let permitted = await shell.isNotificationPermitted();
      console.log("[notificationService] isPermissionGranted →", permitted);
      if (!permitted) {
        const result = await shell.requestNotificationPermission();
        console.log("[notificationService] requestPermission →", result);
        permitted = result === "granted";
      }
      held = permitted ? "granted" : "denied";
      return permitted;
    } catch (error) {
      console.error("[notificationService] ensurePermission threw:", error);
      held = "denied";
      return false;
    }
  }

  return {
    ensurePermission,
    async notify(title: string, body: string, icon?: string): Promise<void> {
      const permitted = await ensurePermission();
      console.log("[notificationService] notify", { title, body, permitted });
      if (!permitted) return;
      try {
        await shell.showNotification(icon === undefined ? { title, body } : { title, body, icon });
      } catch (error) {
        console.error("[notificationService] notify threw:", error);
      }
    },
  };
}

export type NotificationService = ReturnType<typeof createNotificationService>;

export const notificationService: NotificationService = createNotificationService();
