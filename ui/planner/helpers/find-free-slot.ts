import type { CalendarItem } from "../store/calendar-item";

export interface DayWindow {
  /** "HH:MM"; missing or unreadable means 08:00. */
  startTime?: string | null;
  /** "HH:MM"; missing or unreadable means 22:00. */
  endTime?: string | null;
}

export interface Slot {
  start: Date;
  end: Date;
}

const STEP_MS = 15 * 60_000;

function timeOfDay(text: string | null | undefined, fallback: [number, number]): [number, number] {
  if (!text) return fallback;
  const [hours, minutes] = text.split(":").map((part) => (part.trim() === "" ? NaN : Number(part)));
  if (!Number.isFinite(hours) || minutes === undefined || !Number.isFinite(minutes))
    return fallback;
  return [hours, minutes];
}

const sameDay = (a: Date, b: Date) =>
  a.getFullYear() === b.getFullYear() &&
  a.getMonth() === b.getMonth() &&
  a.getDate() === b.getDate();

// Built from calendar fields, not by adding milliseconds, so a daylight-saving day keeps its wall times.
const at = (day: Date, [hours, minutes]: [number, number], dayOffset = 0) =>
  new Date(day.getFullYear(), day.getMonth(), day.getDate() + dayOffset, hours, minutes);

function overlaps(start: number, end: number, busy: { start: number; end: number }): boolean {
  return (
    (start >= busy.start && start < busy.end) ||
    (end > busy.start && end <= busy.end) ||
    (start <= busy.start && end >= busy.end)
  );
}

/**
 * The first free slot of `durationMinutes` on `day`, on the quarter hour, inside the user's day
 * window and clear of every item of that day; when the day has none, the next day at the window
 * start (unchecked), so a caller always gets a slot.
 */
export function findFreeSlot(
  day: Date,
  durationMinutes: number,
  items: readonly CalendarItem[],
  dayWindow: DayWindow = {},
  ignoreId?: string | null,
  now: Date = new Date(),
): Slot {
  const startOfWindow = timeOfDay(dayWindow.startTime, [8, 0]);
  const windowStart = at(day, startOfWindow);
  const windowEnd = at(day, timeOfDay(dayWindow.endTime, [22, 0])).getTime();
  const durationMs = durationMinutes * 60_000;

  const first = sameDay(day, now) && now > windowStart ? new Date(now) : new Date(windowStart);
  first.setMinutes(Math.ceil(first.getMinutes() / 15) * 15, 0, 0);

  const busy = items
    .filter(
      (item) =>
        sameDay(item.start, day) &&
        item.id !== ignoreId &&
        item.start.getTime() !== item.end.getTime(),
    )
    .map((item) => ({ start: item.start.getTime(), end: item.end.getTime() }))
    .sort((a, b) => a.start - b.start);

  for (let start = first.getTime(); start < windowEnd; start += STEP_MS) {
    const end = start + durationMs;
    if (end <= windowEnd && !busy.some((interval) => overlaps(start, end, interval))) {
      return { start: new Date(start), end: new Date(end) };
    }
  }
  const nextStart = at(day, startOfWindow, 1);
  return { start: nextStart, end: new Date(nextStart.getTime() + durationMs) };
}
