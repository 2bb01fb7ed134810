import type { ActiveTaskData } from "@/foundation/events/active-task-data";

export const MINUTE_MS = 60_000;

/** Whole minutes from `now` to `target`, rounded up, never negative. */
export function minutesUntil(target: Date, now: Date): number {
  return Math.max(0, Math.ceil((target.getTime() - now.getTime()) / MINUTE_MS));
}

const minutesOf = (value: unknown) =>
  typeof value === "number" && Number.isFinite(value) ? value : 0;

/**
 * The moment the record's countdown reaches zero: its `end_time`, or, for a record written without
 * one, `time_remaining` minutes after `now` — so such a record shows the same minutes on every read.
 */
export function deadlineOf(record: ActiveTaskData, now: Date): Date {
  const end = record.end_time ? new Date(record.end_time) : null;
  if (end && !Number.isNaN(end.getTime())) return end;
  return new Date(now.getTime() + minutesOf(record.time_remaining) * MINUTE_MS);
}

/** Whole minutes left on the record's countdown at `now`. */
export function remainingMinutes(record: ActiveTaskData, now: Date): number {
  return minutesUntil(deadlineOf(record, now), now);
}
