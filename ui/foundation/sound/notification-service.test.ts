import type { NotificationPermissionState } from "@/platform";
import { createNotificationService, type NotificationShell } from "./notification-service";

function shell(permitted: boolean, answer: NotificationPermissionState = "granted") {
  return {
    isNotificationPermitted: vi.fn(async () => permitted),
    requestNotificationPermission: vi.fn(async () => answer),
    showNotification: vi.fn(async () => {}),
  } satisfies NotificationShell;
}

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("notificationService", () => {
  it("asks once, then shows every notice while permitted", async () => {
    const host = shell(false, "granted");
    const service = createNotificationService(host);
    await service.notify("Tarefa concluída", "Mais uma fora da lista.");
    await service.notify("Tempo esgotado", "Ler", "icon.png");

    expect(host.requestNotificationPermission).toHaveBeenCalledTimes(1);
    expect(host.isNotificationPermitted).toHaveBeenCalledTimes(1);
    expect(host.showNotification.mock.calls).toEqual([
      [{ title: "Tarefa concluída", body: "Mais uma fora da lista." }],
      [{ title: "Tempo esgotado", body: "Ler", icon: "icon.png" }],
    ]);
    expect(console.log).toHaveBeenCalledWith(
      "[notificationService] requestPermission →",
      "granted",
    );
  });

  it.each(["denied", "default"] as const)(
    "after the answer %s it neither asks again nor shows anything",
    async (answer) => {
      const host = shell(false, answer);
      const service = createNotificationService(host);
      await service.notify("a", "b");
      await service.notify("c", "d");
      expect(host.requestNotificationPermission).toHaveBeenCalledTimes(1);
      expect(host.showNotification).not.toHaveBeenCalled();
      expect(console.log).toHaveBeenLastCalledWith("[notificationService] notify", {
        title: "c",
        body: "d",
        permitted: false,
      });
    },
  );

  it("holds a refusal when the permission check throws", async () => {
    const host = shell(true);
    const failure = new Error("no shell");
    host.isNotificationPermitted.mockRejectedValueOnce(failure);
    const service = createNotificationService(host);
    expect(await service.ensurePermission()).toBe(false);
    expect(await service.ensurePermission()).toBe(false);
    expect(console.error).toHaveBeenCalledWith(
      "[notificationService] ensurePermission threw:",
      failure,
    );
    expect(host.isNotificationPermitted).toHaveBeenCalledTimes(1);
  });

  it("logs a notice that fails to show, without failing", async () => {
    const host = shell(true);
    host.showNotification.mockRejectedValueOnce("Failed to show");
    await expect(createNotificationService(host).notify("a", "b")).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith(
      "[notificationService] notify threw:",
      "Failed to show",
    );
    expect(host.requestNotificationPermission).not.toHaveBeenCalled();
  });
});
