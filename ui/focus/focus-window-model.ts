import {
  ACTIVE_TASK_DATA_KEY,
  writeActiveTaskData,
  type ActiveTaskData,
} from "@/foundation/events/active-task-data";
import type { Services } from "@/foundation/services/services";
import { extendedRecord } from "./add-time";
import { alertKey, endAlertText, shouldAlert } from "./end-alert";
import { chooseNextTask, nextTaskRecord, type NextTask } from "./next-task";
import { remainingMinutes } from "./remaining-minutes";

/** What the focus window shows. */
export interface FocusWindowState {
  /** The last record read. */
  task: ActiveTaskData | null;
  /** Whole minutes left, never negative. */
  remaining: number;
  /** The done button was pressed and the press is being handled. */
  completing: boolean;
  /** The short completion animation runs. */
  doneBadge: boolean;
  nextTask: NextTask | null;
  showingNext: boolean;
  startingNext: boolean;
}

export const TICK_MS = 1000;
/** How long the done badge plays before the other window hears of the completion. */
export const COMPLETION_PAUSE_MS = 600;

const INITIAL: FocusWindowState = {
  task: null,
  remaining: 0,
  completing: false,
  doneBadge: false,
  nextTask: null,
  showingNext: false,
  startingNext: false,
};

function parseRecord(text: string): ActiveTaskData {
  const value: unknown = JSON.parse(text);
  if (typeof value !== "object" || value === null || Array.isArray(value)) {
    throw new TypeError("the stored active task is not a record");
  }
  return value as ActiveTaskData;
}

/** Runs a cue or a notice without letting its failure reach the countdown. */
function detached(effect: () => unknown): void {
  try {
    void Promise.resolve(effect()).catch(() => {});
  } catch {
    // a silent cue is better than a stopped countdown
  }
}

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * The focus window's state and what the user can do in it, apart from React: the page subscribes
 * to it, and each view reads only the part it shows, so a tick that leaves the shown minute alone
 * changes nothing on screen.
 */
/** `deps` are the window's services; tests hand in their own clock, backend and host. */
export function createFocusWindowModel(deps: Services) {
  let state = INITIAL;
  const listeners = new Set<() => void>();

  // What the tick remembers between reads.
  let appliedText: string | null = null;
  let rejectedText: string | null = null;
  let currentId: string | null = null;
  let previous: number | null = null;
  let alerted: string | null = null;

  function set(patch: Partial<FocusWindowState>): void {
    const changed = (Object.keys(patch) as Array<keyof FocusWindowState>).some(
      (key) => !Object.is(patch[key], state[key]),
    );
    if (!changed) return;
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  }

  /** Shows `record` as the current task; `text` is how it is stored. */
  function apply(record: ActiveTaskData, text: string): void {
    const patch: Partial<FocusWindowState> = {};
    const id = record.id ?? "";
    if (currentId !== null && currentId !== id) {
      patch.showingNext = false;
      patch.nextTask = null;
      previous = null;
    }
    currentId = id;
    if (text !== appliedText || state.task === null) {
      appliedText = text;
      patch.task = record;
    }
    const remaining = remainingMinutes(record, deps.now());
    if (shouldAlert(previous, remaining, record, alerted)) {
      alerted = alertKey(record);
      const { title, body } = endAlertText(record);
      detached(() => deps.playTimerEnded());
      detached(() => deps.notify(title, body));
    }
    previous = remaining;
    patch.remaining = remaining;
    set(patch);
  }

  /** Reads the stored record again; a missing or unreadable one leaves the window as it is. */
  function tick(): void {
    const text = deps.storage().getItem(ACTIVE_TASK_DATA_KEY);
    if (text === null) return;
    if (text === appliedText && state.task !== null) {
      apply(state.task, text);
      return;
    }
    let record: ActiveTaskData;
    try {
      record = parseRecord(text);
    } catch (error) {
      // Read every second: say it once per bad text, not once a second.
      if (text !== rejectedText) console.error("Error parsing task data:", error);
      rejectedText = text;
      return;
    }
    apply(record, text);
  }

  function store(record: ActiveTaskData): void {
    writeActiveTaskData(record, deps.storage());
    apply(record, JSON.stringify(record));
  }

  async function findNextTask(excludeId: string): Promise<NextTask | null> {
    try {
      const tasks = await deps.tasks.getTasksWithSchedules(false);
      return chooseNextTask(tasks, excludeId, deps.now());
    } catch (error) {
      console.error("Error finding next task:", error);
      return null;
    }
  }

  return {
    getState: (): FocusWindowState => state,

    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },

    tick,

    /** Reads at once, then every second and on every active-task-changed; returns the stop. */
    start(): () => void {
      let stopped = false;
      let unlisten: (() => void) | null = null;
      tick();
      const timer = setInterval(tick, TICK_MS);
      deps.events
        .listenForActiveTaskChanged(() => tick())
        .then(
          (off) => (stopped ? off() : (unlisten = off)),
          () => {}, // logged by the event service; the 1 s reads still follow the record
        );
      return () => {
        stopped = true;
        clearInterval(timer);
        unlisten?.();
      };
    },

    /** A fresh countdown of `minutes`, offered once the time has run out. */
    addTime(minutes: number): void {
      try {
        const storage = deps.storage();
        const text = storage.getItem(ACTIVE_TASK_DATA_KEY);
        if (text === null) return;
        const record = extendedRecord(parseRecord(text), minutes, deps.now());
        writeActiveTaskData(record, storage);
        alerted = null;
        previous = minutes;
        void deps.events.emitActiveTaskChanged();
        tick();
      } catch (error) {
        console.error("Error extending timer:", error);
      }
    },

    async markDone(): Promise<void> {
      const task = state.task;
      // A completed task shows no done button; a second call must not complete it twice.
      if (!task || state.completing || task.status === "Completed") return;
      set({ completing: true, doneBadge: true });
      let recorded: Promise<unknown> = Promise.resolve();
      try {
        if (task.id) {
          recorded = deps.tasks
            .updateTaskStatus(task.id, "Completed")
            .catch((error: unknown) => console.error("Error updating task status:", error));
        }
        store({
          ...task,
          status: "Completed",
          progress: 100,
          completed_at: deps.now().toISOString(),
        });
      } catch (error) {
        console.error("Error completing task:", error);
      }
      set({ completing: false });
      // The main window refetches its tasks on these events: they leave once the backend has
      // answered, so that refetch already sees the task completed.
      await Promise.all([delay(COMPLETION_PAUSE_MS), recorded]);
      try {
        await deps.events.emitTaskCompleted(task.id ?? "", task.title);
        await deps.events.emitTaskStatusChanged(task.id ?? "", task.title, "Completed");
        if (task.id) {
          const next = await findNextTask(task.id);
          if (next) set({ nextTask: next, showingNext: true });
          else await deps.taskWindow.closeTaskWindow();
        }
      } catch (error) {
        console.error("Error emitting task completion events:", error);
      }
      set({ doneBadge: false });
    },

    async startNext(): Promise<void> {
      const next = state.nextTask;
      if (!next || !state.task || state.startingNext) return;
      set({ startingNext: true });
      try {
        const schedules = await deps.schedules.getSchedules();
        store(nextTaskRecord(next, schedules, deps.now()));
        set({ showingNext: false, nextTask: null });
      } catch (error) {
        console.error("Error starting next task:", error);
      }
      set({ startingNext: false });
    },

    close(): Promise<void> {
      return deps.taskWindow.closeTaskWindow();
    },

    resizeWindow(width: number, height: number): Promise<void> {
      return deps.taskWindow.resizeTaskWindow(width, height);
    },
  };
}

export type FocusWindowModel = ReturnType<typeof createFocusWindowModel>;
