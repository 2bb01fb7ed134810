import type { Task } from "@/api/records/task-records";
import type { CalendarItem } from "@/planner/store/calendar-item";

/** Statuses the panel set on quick tasks, shown until the store reports them. */
export type StatusOverrides = Readonly<Record<string, "ToDo" | "Completed">>;
/** Titles just committed by a rename, shown until the store (or the calendar) carries them. */
export type PendingTitles = Readonly<Record<string, string>>;

const shownStatus = (task: Task) => (task.status === "Completed" ? "Completed" : "ToDo");

function without<T>(entries: Readonly<Record<string, T>>, drop: (id: string, value: T) => boolean) {
  const kept = Object.entries(entries).filter(([id, value]) => !drop(id, value));
  // The same object when nothing goes, so a caller can skip the state change.
  return kept.length === Object.keys(entries).length ? entries : Object.fromEntries(kept);
}

/** Drops the overrides that newer task data has caught up with (or whose task is gone). */
export function pruneStatusOverrides(
  overrides: StatusOverrides,
  tasks: readonly Task[],
): StatusOverrides {
  if (Object.keys(overrides).length === 0) return overrides;
  const byId = new Map(tasks.map((task) => [task.id, task]));
  return without(overrides, (id, status) => {
    const task = byId.get(id);
    return !task || shownStatus(task) === status;
  });
}

/** Drops the pending titles that the store's task or a calendar item now carries. */
export function prunePendingTitles(
  pending: PendingTitles,
  tasks: readonly Task[],
  items: readonly CalendarItem[],
): PendingTitles {
  // Runs whenever the calendar items change, which is every pointer move of a card drag.
  if (Object.keys(pending).length === 0) return pending;
  const taskTitles = new Map(tasks.map((task) => [task.id, task.title]));
  return without(
    pending,
    (id, title) =>
      !taskTitles.has(id) ||
      taskTitles.get(id) === title ||
      items.some((item) => item.id === id && item.title === title),
  );
}
