import { readActiveTaskData, writeActiveTaskData } from "@/foundation/events/active-task-data";
import { task, taskSchedule, schedule } from "@/planner/store/test-records";
import { MemoryStorage } from "@/test/memory-storage";
import { focusKit, startedRecord } from "./focus-test-kit";
import { COMPLETION_PAUSE_MS, createFocusWindowModel } from "./focus-window-model";

const MINUTE = 60_000;
/** 14:58 local time, the moment most cases start at. */
const START = new Date(2026, 2, 10, 14, 58);
const local = (hour: number, minute: number) => new Date(2026, 2, 10, hour, minute);

let storage: MemoryStorage;
let errors: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  storage = new MemoryStorage();
  errors = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** A focus window opened on whatever is stored now, its 1 s tick and event listener running. */
async function openWindow(options: Parameters<typeof focusKit>[1] = {}) {
  const kit = focusKit(storage, options);
  const model = createFocusWindowModel(kit.deps);
  const stop = model.start();
  await vi.advanceTimersByTimeAsync(0); // the event listener registers
  return { kit, model, stop, remaining: () => model.getState().remaining };
}

describe("the tick", () => {
  it("shows 2 minutes for an end 90 s ahead and 1 minute 60 000 ms later", async () => {
    writeActiveTaskData(startedRecord(90_000), storage);
    const { remaining } = await openWindow();
    expect(remaining()).toBe(2);
    await vi.advanceTimersByTimeAsync(29_000);
    expect(remaining()).toBe(2);
    await vi.advanceTimersByTimeAsync(31_000);
    expect(remaining()).toBe(1);
  });

  it("follows the other window's record at once on active-task-changed", async () => {
    writeActiveTaskData(startedRecord(10 * MINUTE), storage);
    const { kit, model } = await openWindow();
    kit.writeFromPlanner(startedRecord(40 * MINUTE, { id: "task-2", title: "Outra" }));
    expect(model.getState().task?.title).toBe("Outra");
    expect(model.getState().remaining).toBe(40);
  });

  it("keeps the last task and minutes on screen when the record is removed", async () => {
    writeActiveTaskData(startedRecord(10 * MINUTE), storage);
    const { model, remaining } = await openWindow();
    storage.clear();
    await vi.advanceTimersByTimeAsync(3 * MINUTE);
    expect(model.getState().task?.title).toBe("Relatório");
    expect(remaining()).toBe(10);
  });

  it("leaves the window as it is on an unreadable record, and says so once", async () => {
    writeActiveTaskData(startedRecord(10 * MINUTE), storage);
    const { model } = await openWindow();
    storage.setItem("activeTaskData", "{not json");
    await vi.advanceTimersByTimeAsync(5_000);
    expect(model.getState().task?.title).toBe("Relatório");
    const parseErrors = errors.mock.calls.filter(
      ([text]: unknown[]) => text === "Error parsing task data:",
    );
    expect(parseErrors).toHaveLength(1);
  });

  it("keeps showing time_remaining of a record without end_time", async () => {
    writeActiveTaskData(startedRecord(0, { time_remaining: 25, end_time: undefined }), storage);
    const { remaining } = await openWindow();
    expect(remaining()).toBe(25);
    await vi.advanceTimersByTimeAsync(10 * MINUTE);
    expect(remaining()).toBe(25);
  });

  it("tells its views nothing while the shown minute stays the same", async () => {
    writeActiveTaskData(startedRecord(5.5 * MINUTE), storage);
    const { model } = await openWindow();
    const listener = vi.fn();
    model.subscribe(listener);
    await vi.advanceTimersByTimeAsync(29_000); // 29 ticks, still 6 minutes
    expect(listener).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1_000); // 5 minutes from here
    expect(listener).toHaveBeenCalledTimes(1);
    expect(model.getState().remaining).toBe(5);
  });

  it("stops reading once the page is left", async () => {
    writeActiveTaskData(startedRecord(10 * MINUTE), storage);
    const { kit, model, stop } = await openWindow();
    stop();
    await vi.advanceTimersByTimeAsync(31); // the bus listener is torn down after 30 ms
    kit.writeFromPlanner(startedRecord(40 * MINUTE, { id: "task-2" }));
    await vi.advanceTimersByTimeAsync(5 * MINUTE);
    expect(model.getState().remaining).toBe(10);
  });
});

describe("the end-of-time alert", () => {
  it("sounds and notifies once as the countdown goes from 1 to 0, however long it stays at 0", async () => {
    writeActiveTaskData(startedRecord(90_000), storage);
    const { kit, remaining } = await openWindow();
    await vi.advanceTimersByTimeAsync(89_000);
    expect(remaining()).toBe(1);
    expect(kit.cue).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(remaining()).toBe(0);
    expect(kit.cue).toHaveBeenCalledTimes(1);
    expect(kit.notify).toHaveBeenCalledWith("Tempo esgotado", "Relatório");
    // The planner rewriting the same record does not count as a new countdown.
    kit.writeFromPlanner(readActiveTaskData(storage)!);
    await vi.advanceTimersByTimeAsync(10 * MINUTE);
    expect(kit.cue).toHaveBeenCalledTimes(1);
    expect(kit.notify).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["opened on a task whose time has already run out", () => startedRecord(-MINUTE)],
    [
      "counting a task that is already completed",
      () => startedRecord(MINUTE, { status: "Completed" }),
    ],
  ])("stays silent when %s", async (_, record) => {
    writeActiveTaskData(record(), storage);
    const { kit, remaining } = await openWindow();
    await vi.advanceTimersByTimeAsync(2 * MINUTE);
    expect(remaining()).toBe(0);
    expect(kit.cue).not.toHaveBeenCalled();
    expect(kit.notify).not.toHaveBeenCalled();
  });

  it("after 5 more minutes shows 5 and alerts again at 0, without touching the slot", async () => {
    writeActiveTaskData(startedRecord(30_000), storage);
    const { kit, model, remaining } = await openWindow();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(kit.cue).toHaveBeenCalledTimes(1);

    model.addTime(5);
    expect(remaining()).toBe(5);
    const extended = readActiveTaskData(storage)!;
    expect(extended.end_time).toBe(new Date(Date.now() + 5 * MINUTE).toISOString());
    expect(extended.start_time).toBe(new Date().toISOString());
    expect(extended.total_duration).toBe(5);
    expect(kit.emittedNames()).toEqual(["active-task-changed"]);
    expect(kit.calls.map(([name]) => name)).toEqual([]); // no backend call

    await vi.advanceTimersByTimeAsync(5 * MINUTE);
    expect(remaining()).toBe(0);
    expect(kit.cue).toHaveBeenCalledTimes(2);
  });

  it("alerts again when the same task is started anew and runs out", async () => {
    writeActiveTaskData(startedRecord(30_000), storage);
    const { kit } = await openWindow();
    await vi.advanceTimersByTimeAsync(30_000);
    kit.writeFromPlanner(startedRecord(30_000)); // the planner starts it again
    await vi.advanceTimersByTimeAsync(30_000);
    expect(kit.cue).toHaveBeenCalledTimes(2);
  });

  it("adds nothing without a stored record", async () => {
    const { kit, model } = await openWindow();
    model.addTime(15);
    expect(storage.length).toBe(0);
    expect(kit.emittedNames()).toEqual([]);
  });
});

describe("marking the task done", () => {
  const later = (id: string, hour: number, minute: number, length = 45) => {
    const start = local(hour, minute);
    const end = new Date(start.getTime() + length * MINUTE);
    return task({
      id,
      title: `Tarefa ${id}`,
      schedule: taskSchedule(start.toISOString(), end.toISOString(), `s-${id}`),
    });
  };

  it("records it, tells the other window after 600 ms and offers the next task", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const { kit, model } = await openWindow({
      tasks: [later("task-3", 17, 0), later("task-2", 15, 0)],
    });
    const done = model.markDone();
    expect(kit.calls).toEqual([["updateTaskStatus", "task-1", "Completed"]]);
    expect(readActiveTaskData(storage)).toMatchObject({
      status: "Completed",
      progress: 100,
      completed_at: START.toISOString(),
    });
    expect(model.getState()).toMatchObject({ completing: false, doneBadge: true });

    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS - 1);
    expect(kit.emittedNames()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(kit.emitted).toEqual([
      [
        "task-completed",
        {
          taskId: "task-1",
          taskTitle: "Relatório",
          status: "Completed",
          completedAt: expect.any(String),
        },
      ],
      [
        "task-status-changed",
        {
          taskId: "task-1",
          taskTitle: "Relatório",
          status: "Completed",
          changedAt: expect.any(String),
        },
      ],
    ]);
    expect(model.getState()).toMatchObject({
      showingNext: true,
      doneBadge: false,
      nextTask: { id: "task-2", title: "Tarefa task-2", timeUntilStart: 2 },
    });
    expect(kit.commands("close_task_window")).toEqual([]);
  });

  it("closes the window about 600 ms after the click when nothing else is planned today", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const { kit, model } = await openWindow({ tasks: [later("tomorrow", 24, 30)] });
    void model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS - 1);
    expect(kit.commands("close_task_window")).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(kit.commands("close_task_window")).toHaveLength(1);
    expect(model.getState().showingNext).toBe(false);
  });

  it("lets the events leave only once the backend has recorded the completion", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const { kit, model } = await openWindow();
    let answer!: () => void;
    kit.deps.tasks.updateTaskStatus = () =>
      new Promise((resolve) => (answer = () => resolve({} as never)));
    void model.markDone();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(kit.emittedNames()).toEqual([]);
    answer();
    await vi.advanceTimersByTimeAsync(0);
    expect(kit.emittedNames()).toEqual(["task-completed", "task-status-changed"]);
  });

  it.each([
    ["the status change is refused", "updateTaskStatus", "Error updating task status:"],
    ["the next task cannot be looked up", "getTasksWithSchedules", "Error finding next task:"],
  ])("when %s it logs it, still tells the other window and closes", async (_, failing, text) => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const { kit, model } = await openWindow({ failing: [failing] });
    void model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS);
    expect(errors).toHaveBeenCalledWith(text, expect.any(Error));
    expect(kit.emittedNames()).toEqual(["task-completed", "task-status-changed"]);
    expect(kit.commands("close_task_window")).toHaveLength(1);
  });

  it("completes a record without an id locally: no request, no next task, the window stays", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE, { id: undefined }), storage);
    const { kit, model } = await openWindow();
    void model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS);
    expect(kit.calls).toEqual([]);
    expect(kit.emitted.map(([, payload]) => (payload as { taskId: string }).taskId)).toEqual([
      "",
      "",
    ]);
    expect(model.getState().task?.status).toBe("Completed");
  });

  it("completes once however often it is pressed", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const { kit, model } = await openWindow();
    void model.markDone();
    void model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS);
    void model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS);
    expect(kit.commands("updateTaskStatus")).toHaveLength(1);
    expect(kit.emittedNames()).toEqual(["task-completed", "task-status-changed"]);
  });
});

describe("starting the next task", () => {
  const next = task({
    id: "task-2",
    title: "Revisão",
    schedule: taskSchedule(local(15, 0).toISOString(), local(15, 45).toISOString(), "s2"),
  });
  const slot = schedule({
    id: "s2",
    taskId: "task-2",
    startDate: local(15, 0).toISOString(),
    endDate: local(15, 45).toISOString(),
  });

  async function offered(options: Parameters<typeof focusKit>[1]) {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const window = await openWindow({ tasks: [next], ...options });
    void window.model.markDone();
    await vi.advanceTimersByTimeAsync(COMPLETION_PAUSE_MS);
    expect(window.model.getState().showingNext).toBe(true);
    return window;
  }

  it("at 14:58 on a 15:00–15:45 task starts a 45-minute countdown ending at 15:43", async () => {
    const { model, kit } = await offered({ schedules: [slot] });
    vi.setSystemTime(START);
    await model.startNext();
    expect(readActiveTaskData(storage)).toEqual({
      id: "task-2",
      title: "Revisão",
      time_remaining: 45,
      progress: 0,
      event_type: "work",
      start_time: START.toISOString(),
      end_time: local(15, 43).toISOString(),
      total_duration: 45,
      status: "ToDo",
    });
    expect(model.getState()).toMatchObject({
      remaining: 45,
      showingNext: false,
      nextTask: null,
      startingNext: false,
    });
    expect(kit.emittedNames()).not.toContain("active-task-changed");
  });

  it("keeps offering the task when the schedules cannot be fetched", async () => {
    const { model } = await offered({ failing: ["getSchedules"] });
    await model.startNext();
    expect(errors).toHaveBeenCalledWith("Error starting next task:", expect.any(Error));
    expect(model.getState()).toMatchObject({ showingNext: true, startingNext: false });
    expect(readActiveTaskData(storage)?.id).toBe("task-1");
  });

  it("drops the offer when the other window starts a different task", async () => {
    const { model, kit } = await offered({});
    kit.writeFromPlanner(startedRecord(30 * MINUTE, { id: "task-9", title: "Outra" }));
    expect(model.getState()).toMatchObject({ showingNext: false, nextTask: null });
    expect(model.getState().task?.title).toBe("Outra");
  });
});
