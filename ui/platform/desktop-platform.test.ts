import { createDesktopPlatform, UPDATE_PROGRESS_EVENT } from "./desktop-platform";
import type { HostBridge } from "./host-bridge";

/** Stands in for the script the desktop host injects; records calls, answers by command. */
function fakeHost(answers: Record<string, unknown> = {}) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  const host: HostBridge = {
    invoke: async (cmd, args) => {
      calls.push([cmd, args]);
      const answer = answers[cmd];
      if (answer instanceof Error) throw answer.message;
      return typeof answer === "function" ? answer(args) : (answer ?? null);
    },
  };
  return { host, calls };
}

describe("the desktop platform", () => {
  it("passes commands and their rejection text through unchanged", async () => {
    const { host, calls } = fakeHost({ get_auth_data: new Error("Failed to lock auth state") });
    const platform = createDesktopPlatform(host);

    await expect(platform.invoke("get_auth_data")).rejects.toBe("Failed to lock auth state");
    await platform.invoke("open_url", { url: "https://x.io" });
    expect(calls).toEqual([
      ["get_auth_data", {}],
      ["open_url", { url: "https://x.io" }],
    ]);
  });

  it("registers with the bus, then hands dispatched events to each handler", async () => {
    const { host, calls } = fakeHost();
    const platform = createDesktopPlatform(host);
    const seen: unknown[] = [];
    vi.spyOn(console, "error").mockImplementation(() => {});

    const stopFirst = await platform.listen("task-completed", () => {
      throw new Error("broken handler");
    });
    await platform.listen("task-completed", (payload) => seen.push(payload));
    host.dispatch!("task-completed", { taskId: "t1" });
    stopFirst();
    host.dispatch!("task-completed", { taskId: "t2" });
    host.dispatch!("tour-cleanup", { taskIds: [] });

    expect(calls.filter(([cmd]) => cmd === "shell.bus.listen")).toEqual([
      ["shell.bus.listen", { event: "task-completed" }],
      ["shell.bus.listen", { event: "task-completed" }],
    ]);
    expect(seen).toEqual([{ taskId: "t1" }, { taskId: "t2" }]);
    expect(console.error).toHaveBeenCalledTimes(1);
    vi.restoreAllMocks();
  });

  it("uses the host script's own listener registry when it has one", async () => {
    const callbacks = new Map<string, Set<(e: { event: string; payload: unknown }) => void>>();
    const host = Object.freeze({
      invoke: async () => null,
      dispatch: (event: string, payload: unknown) =>
        callbacks.get(event)?.forEach((callback) => callback({ event, payload })),
      listen: (event: string, callback: (e: { event: string; payload: unknown }) => void) => {
        if (!callbacks.has(event)) callbacks.set(event, new Set());
        callbacks.get(event)!.add(callback);
        return () => callbacks.get(event)!.delete(callback);
      },
    });
    const seen: unknown[] = [];

    const stop = await createDesktopPlatform(host).listen("tour-cleanup", (p) => seen.push(p));
    host.dispatch("tour-cleanup", { taskIds: ["a"] });
    stop();
    host.dispatch("tour-cleanup", { taskIds: ["b"] });

    expect(seen).toEqual([{ taskIds: ["a"] }]);
  });

  it("fails a listen whose registration the host refuses", async () => {
    const { host } = fakeHost({ "shell.bus.listen": new Error("not permitted") });
    await expect(createDesktopPlatform(host).listen("x", () => {})).rejects.toBe("not permitted");
  });

  it("maps the shell services onto their commands", async () => {
    const { host, calls } = fakeHost({
      "shell.notify.permission": (args: { request: boolean }) =>
        args.request ? "granted" : "default",
      "shell.update.check": { version: "0.2.0", currentVersion: "0.1.9" },
    });
    const platform = createDesktopPlatform(host);

    await platform.emit("active-task-changed", {});
    await platform.startDragging();
    await platform.toggleMaximize();
    expect(await platform.isNotificationPermitted()).toBe(false);
    expect(await platform.requestNotificationPermission()).toBe("granted");
    await platform.showNotification({ title: "Tarefa concluída", body: "Mais uma fora da lista." });
    expect(await platform.checkForUpdate()).toEqual({ version: "0.2.0", currentVersion: "0.1.9" });
    await platform.restart();

    expect(calls).toEqual([
      ["shell.bus.emit", { event: "active-task-changed", payload: {} }],
      ["shell.window.startDrag", {}],
      ["shell.window.toggleMaximize", {}],
      ["shell.notify.permission", { request: false }],
      ["shell.notify.permission", { request: true }],
      ["shell.notify.show", { title: "Tarefa concluída", body: "Mais uma fora da lista." }],
      ["shell.update.check", {}],
      ["shell.process.restart", {}],
    ]);
  });

  it("reports download progress only while the download runs", async () => {
    const { host } = fakeHost();
    const progress: unknown[] = [];
    host.invoke = async () => {
      host.dispatch!(UPDATE_PROGRESS_EVENT, { event: "Started", contentLength: 100 });
      host.dispatch!(UPDATE_PROGRESS_EVENT, { event: "Finished" });
      return null;
    };
    const platform = createDesktopPlatform(host);

    await platform.downloadAndInstallUpdate((p) => progress.push(p));
    host.dispatch!(UPDATE_PROGRESS_EVENT, { event: "Finished" });

    expect(progress).toEqual([{ event: "Started", contentLength: 100 }, { event: "Finished" }]);
  });
});
