import { createTaskWindowService } from "./task-window-service";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("TaskWindowService", () => {
  it("opens the focus window with the host's field names", async () => {
    const invoke = vi.fn(async () => null);
    await createTaskWindowService(invoke).openTaskWindow({
      taskTitle: "Ler",
      timeRemaining: 25,
      progress: 10,
      eventType: "work",
    });
    expect(invoke).toHaveBeenCalledWith("open_task_window", {
      taskData: { title: "Ler", time_remaining: 25, progress: 10, event_type: "work" },
    });
  });

  it.each([
    ["openTaskWindow", "Error opening task window:", undefined],
    ["closeTaskWindow", "Error closing task window:", undefined],
    ["isTaskWindowOpen", "Error checking task window status:", false],
    ["resizeTaskWindow", "Error resizing task window:", undefined],
  ] as const)("%s never fails its caller", async (operation, log, answer) => {
    const service = createTaskWindowService(async () => {
      throw "Failed to show task window";
    });
    const call = service[operation] as (...args: unknown[]) => Promise<unknown>;
    await expect(
      call({ taskTitle: "x", timeRemaining: 1, progress: 0, eventType: "" }, 1),
    ).resolves.toBe(answer);
    expect(console.error).toHaveBeenCalledWith(log, "Failed to show task window");
  });
});
