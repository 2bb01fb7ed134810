import { BroadcastBus } from "@/platform/browser/broadcast-bus";
import { createEventService, TEARDOWN_DELAY_MS, type EventBus } from "./event-service";

let channel = 0;

/** The web build's real bus, watched: how many listeners it holds per event. */
function watchedBus() {
  const bus = new BroadcastBus(`event-service-test-${++channel}`);
  const live = new Map<string, number>();
  let registrations = 0;
  const watched: EventBus = {
    emit: (event, payload) => bus.emit(event, payload),
    async listen(event, handler) {
      registrations++;
      const unlisten = await bus.listen(event, handler);
      live.set(event, (live.get(event) ?? 0) + 1);
      return () => {
        live.set(event, (live.get(event) ?? 0) - 1);
        unlisten();
      };
    },
  };
  return {
    bus,
    watched,
    live: (event: string) => live.get(event) ?? 0,
    registrations: () => registrations,
  };
}

const delivered = () => new Promise<void>((resolve) => queueMicrotask(resolve));

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("EventService subscriptions", () => {
  it("shares one bus listener between two subscribers and calls both", async () => {
    const { watched, live, registrations, bus } = watchedBus();
    const events = createEventService(watched);
    const first = vi.fn();
    const second = vi.fn();

    await events.listenForTaskCompleted(first);
    await events.listenForTaskCompleted(second);
    await events.emitTaskCompleted("t1", "Ler");
    await delivered();

    expect(registrations()).toBe(1);
    expect(live("task-completed")).toBe(1);
    const payload = {
      taskId: "t1",
      taskTitle: "Ler",
      status: "Completed",
      completedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
    };
    expect(first).toHaveBeenCalledWith(payload);
    expect(second).toHaveBeenCalledWith(payload);
    bus.close();
  });

  it("keeps the listener for a resubscription within 30 ms, and drops it after", async () => {
    vi.useFakeTimers();
    const { watched, live, registrations, bus } = watchedBus();
    const events = createEventService(watched);
    const callback = vi.fn();

    const stop = await events.listenForActiveTaskChanged(callback);
    stop();
    await vi.advanceTimersByTimeAsync(TEARDOWN_DELAY_MS - 5);
    const stopAgain = await events.listenForActiveTaskChanged(callback);
    await vi.advanceTimersByTimeAsync(TEARDOWN_DELAY_MS * 2);
    expect(registrations()).toBe(1);
    expect(live("active-task-changed")).toBe(1);

    await events.emitActiveTaskChanged();
    await vi.advanceTimersByTimeAsync(0);
    expect(callback).toHaveBeenCalledExactlyOnceWith({});

    stopAgain();
    await vi.advanceTimersByTimeAsync(TEARDOWN_DELAY_MS + 1);
    expect(live("active-task-changed")).toBe(0);
    await events.listenForActiveTaskChanged(callback);
    expect(registrations()).toBe(2);
    bus.close();
  });

  it("logs a throwing callback and still calls the next one, now and later", async () => {
    const { watched, bus } = watchedBus();
    const events = createEventService(watched);
    const failure = new Error("boom");
    const next = vi.fn();
    await events.listenForTourCleanup(() => {
      throw failure;
    });
    await events.listenForTourCleanup(next);

    await events.emitTourCleanup(["a"]);
    await events.emitTourCleanup(["b"]);
    await delivered();

    expect(console.error).toHaveBeenCalledWith(
      "EventService: tour cleanup callback threw:",
      failure,
    );
    expect(next.mock.calls).toEqual([[{ taskIds: ["a"] }], [{ taskIds: ["b"] }]]);
    bus.close();
  });

  it("fails every subscription after a failed registration until forced clean-up", async () => {
    const refusal = new Error("not permitted");
    let refuse = true;
    const listen = vi.fn(async () => {
      if (refuse) throw refusal;
      return () => {};
    });
    const events = createEventService({ emit: async () => {}, listen });

    await expect(events.listenForScheduleUpdated(() => {})).rejects.toBe(refusal);
    refuse = false;
    await expect(events.listenForScheduleUpdated(() => {})).rejects.toBe(refusal);
    expect(console.error).toHaveBeenCalledExactlyOnceWith(
      "EventService: Error listening for schedule updated events:",
      refusal,
    );

    await events.cleanupEventListeners("schedule-updated");
    await expect(events.listenForScheduleUpdated(() => {})).resolves.toBeTypeOf("function");
    expect(listen).toHaveBeenCalledTimes(2);
  });

  it("cleans up by force at once, and logs a listener that will not come down", async () => {
    const failure = new Error("gone");
    const unlisten = vi.fn(() => {
      throw failure;
    });
    const events = createEventService({ emit: async () => {}, listen: async () => unlisten });
    const callback = vi.fn();
    await events.listenForTaskWindowClosed(callback);
    await events.listenForTaskStatusChanged(callback);

    await events.cleanupAllListeners();

    expect(unlisten).toHaveBeenCalledTimes(2);
    expect(console.error).toHaveBeenCalledWith(
      "EventService: Error force-cleaning task-window-closed:",
      failure,
    );
  });

  it("logs a deferred teardown that fails", async () => {
    vi.useFakeTimers();
    const failure = new Error("gone");
    const events = createEventService({
      emit: async () => {},
      listen: async () => () => {
        throw failure;
      },
    });
    const stop = await events.listenForTourTaskWindow(() => {});
    stop();
    await vi.advanceTimersByTimeAsync(TEARDOWN_DELAY_MS);
    expect(console.error).toHaveBeenCalledWith(
      "EventService: Error during deferred unlisten for tour task window:",
      failure,
    );
  });
});

describe("EventService emits", () => {
  it.each([
    ["task completed", (e: ReturnType<typeof createEventService>) => e.emitTaskCompleted("t", "x")],
    [
      "task status changed",
      (e: ReturnType<typeof createEventService>) => e.emitTaskStatusChanged("t", "x", "ToDo"),
    ],
    [
      "task window closed",
      (e: ReturnType<typeof createEventService>) => e.emitTaskWindowClosed("x"),
    ],
    [
      "schedule updated",
      (e: ReturnType<typeof createEventService>) => e.emitScheduleUpdated("t", "s", "a", "b"),
    ],
    ["tour-cleanup", (e: ReturnType<typeof createEventService>) => e.emitTourCleanup([])],
    [
      "active-task-changed",
      (e: ReturnType<typeof createEventService>) => e.emitActiveTaskChanged(),
    ],
  ])("swallow a refused %s event and log it", async (label, send) => {
    const refusal = new Error("refused");
    const events = createEventService({
      emit: async () => {
        throw refusal;
      },
      listen: async () => () => {},
    });
    await expect(send(events)).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith(
      expect.stringMatching(new RegExp(`^EventService: Error emitting ${label} event:$`)),
      refusal,
    );
  });

  it("sends the tour's task window event 800 ms after returning", async () => {
    vi.useFakeTimers();
    const emit = vi.fn(async () => {});
    const events = createEventService({ emit, listen: async () => () => {} });

    await events.emitTourTaskWindow(["a", "b"]);
    await vi.advanceTimersByTimeAsync(799);
    expect(emit).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(emit).toHaveBeenCalledExactlyOnceWith("tour-task-window", { taskIds: ["a", "b"] });
  });
});
