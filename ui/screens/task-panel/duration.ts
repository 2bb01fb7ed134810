import type { Task } from "@/api/records/task-records";

// The duration menus are shared with the day-part list.
export {
  DURATION_CHOICES,
  formatDuration,
  isCurrentChoice,
  type DurationChoice,
} from "@/planner/helpers/duration-choices";

const MINUTE_MS = 60_000;

/** A standard task's length: its slot's when scheduled, else its estimate, else 0. */
export function taskMinutes(task: Pick<Task, "estimate" | "schedule">): number {
  if (task.schedule) {
    const ms =
      new Date(task.schedule.endDate).getTime() - new Date(task.schedule.startDate).getTime();
    return Math.round(ms / MINUTE_MS);
  }
  return task.estimate ?? 0;
}

/** What a row shows: "5 min" for any quick task, "90min" (no space) for a standard one. */
export function durationLabel(task: Pick<Task, "type" | "estimate" | "schedule">): string {
  return task.type === "quick" ? "5 min" : `${taskMinutes(task)}min`;
}
