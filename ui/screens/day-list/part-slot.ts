import type { Slot } from "@/planner/helpers/find-free-slot";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { sameDay, type TimeWindow } from "./day-parts";

const MINUTE_MS = 60_000;
const QUARTER_MS = 15 * MINUTE_MS;

/** Rounds up to the next quarter hour of the clock, seconds dropped. */
function nextQuarter(date: Date): Date {
  const rounded = new Date(date);
  rounded.setMinutes(Math.ceil(rounded.getMinutes() / 15) * 15, 0, 0);
  return rounded;
}

function overlaps(start: number, end: number, busy: { start: number; end: number }): boolean {
  return (
    (start >= busy.start && start < busy.end) ||
    (end > busy.start && end <= busy.end) ||
    (start <= busy.start && end >= busy.end)
  );
}

/**
 * Where a new task of `minutes` goes in a part: the first quarter hour of the part's window that
 * is clear of every item of that day (whatever its part or kind) and ends inside the window. A
 * full part still takes the task, at its window start, overlapping: the user asked for it there.
 * The time of day plays no part.
 */
export function partFreeSlot(
  window: TimeWindow,
  minutes: number,
  items: readonly CalendarItem[],
): Slot {
  const duration = minutes * MINUTE_MS;
  const windowEnd = window.end.getTime();
  const busy = items
    .filter(
      (item) => sameDay(item.start, window.start) && item.start.getTime() !== item.end.getTime(),
    )
    .map((item) => ({ start: item.start.getTime(), end: item.end.getTime() }));

  for (let start = nextQuarter(window.start).getTime(); start < windowEnd; start += QUARTER_MS) {
    const end = start + duration;
    if (end <= windowEnd && !busy.some((interval) => overlaps(start, end, interval))) {
      return { start: new Date(start), end: new Date(end) };
    }
  }
  return { start: new Date(window.start), end: new Date(window.start.getTime() + duration) };
}

/** A task created right after `item`: it starts where the item ends. */
export function afterItemSlot(item: Pick<CalendarItem, "end">, minutes: number): Slot {
  return { start: new Date(item.end), end: new Date(item.end.getTime() + minutes * MINUTE_MS) };
}
