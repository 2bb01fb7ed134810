import type { NotificationContent, NotificationPermissionState } from "../types";

const api = () => (typeof Notification === "undefined" ? null : Notification);

export async function isNotificationPermitted(): Promise<boolean> {
  return api()?.permission === "granted";
}

export async function requestNotificationPermission(): Promise<NotificationPermissionState> {
  const notification = api();
  return notification ? notification.requestPermission() : "denied";
}

export async function showNotification({ title, body, icon }: NotificationContent) {
  const Notice = api();
  if (!Notice) throw new Error("Notifications are not available in this browser");
  new Notice(title, icon === undefined ? { body } : { body, icon });
}
