import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";
import type { ActiveTaskData } from "@/foundation/events/active-task-data";
import { MINUTE_MS, minutesUntil } from "./remaining-minutes";

/** The task offered after one is done. */
export interface NextTask {
  id: string;
  title: string;
  /** ISO 8601. */
  startDate: string;
  endDate: string;
  /** Whole minutes until it starts, never negative. */
  timeUntilStart: number;
}

/** Whole minutes from `now` until `start`, rounded up: 90 s ahead is 2, a start already here is 0. */
export function timeUntilStart(start: Date, now: Date): number {
  return minutesUntil(start, now);
}

function nextLocalMidnight(now: Date): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
}

/**
 * The open task scheduled to start first between `now` and the next local midnight, leaving out
 * `excludeId` (the one just done); null when the rest of the day is free.
 */
export function chooseNextTask(
  tasks: readonly Task[],
  excludeId: string,
  now: Date,
): NextTask | null {
  const from = now.getTime();
  const until = nextLocalMidnight(now).getTime();
  let best: NextTask | null = null;
  let bestStart = Infinity;
  for (const task of tasks) {
    const { schedule } = task;
    if (!schedule || task.id === excludeId) continue;
    if (task.status === "Completed" || task.completed === true) continue;
    const start = new Date(schedule.startDate).getTime();
    if (!(start >= from && start < until) || start >= bestStart) continue;
    bestStart = start;
    best = {
      id: task.id,
      title: task.title,
      startDate: schedule.startDate,
      endDate: schedule.endDate,
      timeUntilStart: timeUntilStart(new Date(start), now),
    };
  }
  return best;
}

/**
 * The focus window's record for starting `next` at `now`. Inside its listed slot it counts down to
 * the slot's end; otherwise it counts the slot's whole length from now, the slot being the listed
 * one or, when the schedules do not list it, the one `next` was offered with.
 */
export function nextTaskRecord(
  next: NextTask,
  schedules: readonly Schedule[],
  now: Date,
): ActiveTaskData {
  const listed = schedules.find((schedule) => schedule.taskId === next.id);
  const slot = listed ?? next;
  const start = new Date(slot.startDate);
  const end = new Date(slot.endDate);
  const nowMs = now.getTime();
  let remaining: number;
  let endTime: Date;
  let total: number;
  if (listed && nowMs >= start.getTime() && nowMs <= end.getTime()) {
    remaining = minutesUntil(end, now);
    endTime = end;
    total = Math.ceil((end.getTime() - start.getTime()) / MINUTE_MS);
  } else {
    const length = Math.max(0, end.getTime() - start.getTime());
    remaining = total = Math.ceil(length / MINUTE_MS);
    endTime = new Date(nowMs + length);
  }
  return {
    id: next.id,
    title: next.title,
    time_remaining: remaining,
    progress: 0,
    event_type: "work",
    start_time: now.toISOString(),
    end_time: endTime.toISOString(),
    total_duration: total,
    status: "ToDo",
  };
}
