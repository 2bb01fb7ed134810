import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";
import { writeActiveTaskData, type ActiveTaskData } from "@/foundation/events/active-task-data";
import { createEventService, type EventBus } from "@/foundation/events/event-service";
import { createTaskWindowService } from "@/foundation/events/task-window-service";
import type { Services } from "@/foundation/services/services";

type Call = [string, ...unknown[]];

/**
 * The focus window's real event and window services over a bus and a host that record what they
 * are asked; backend calls answer `tasks` and `schedules`, or fail when `failing` names them.
 * The clock is the test's (fake timers move it).
 */
export function focusKit(
  storage: Storage,
  {
    tasks = [],
    schedules = [],
    failing = [],
  }: { tasks?: Task[]; schedules?: Schedule[]; failing?: string[] } = {},
) {
  const calls: Call[] = [];
  const emitted: Array<[string, unknown]> = [];
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const bus: EventBus = {
    async emit(event, payload) {
      emitted.push([event, payload]);
      for (const handler of [...(handlers.get(event) ?? [])]) handler(payload);
    },
    async listen(event, handler) {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return () => handlers.get(event)?.delete(handler);
    },
  };
  const answer =
    <T>(name: string, reply: () => T) =>
    async (...args: unknown[]): Promise<T> => {
      calls.push([name, ...args]);
      if (failing.includes(name)) throw new Error(`${name} refused on purpose`);
      return reply();
    };
  const cue = vi.fn();
  const notify = vi.fn();
  // Only what the focus window calls is given.
  const deps = {
    now: () => new Date(),
    storage: () => storage,
    tasks: {
      updateTaskStatus: answer("updateTaskStatus", () => ({})),
      getTasksWithSchedules: answer("getTasksWithSchedules", () => tasks),
    },
    schedules: { getSchedules: answer("getSchedules", () => schedules) },
    events: createEventService(bus),
    taskWindow: createTaskWindowService(async (cmd, args) => {
      calls.push([cmd, ...(args ? [args] : [])]);
    }),
    playTimerEnded: cue,
    notify,
  } as unknown as Services;
  return {
    deps,
    calls,
    /** The names of the bus events sent so far, in order. */
    emittedNames: () => emitted.map(([name]) => name),
    emitted,
    cue,
    notify,
    /** Another window writes the record and tells this one. */
    writeFromPlanner(record: ActiveTaskData) {
      writeActiveTaskData(record, storage);
      void bus.emit("active-task-changed", {});
    },
    commands: (name: string) => calls.filter(([called]) => called === name),
  };
}

/** A record as `startTask` writes it, ending `endInMs` from now. */
export function startedRecord(endInMs: number, changes: Partial<ActiveTaskData> = {}) {
  const now = Date.now();
  return {
    id: "task-1",
    title: "Relatório",
    time_remaining: Math.max(0, Math.ceil(endInMs / 60_000)),
    progress: 0,
    event_type: "Trabalho",
    category_id: null,
    category_color: "green",
    start_time: new Date(now).toISOString(),
    end_time: new Date(now + endInMs).toISOString(),
    total_duration: Math.ceil(endInMs / 60_000),
    status: "ToDo",
    ...changes,
  } satisfies ActiveTaskData;
}
