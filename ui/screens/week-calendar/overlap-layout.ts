import type { CalendarItem } from "@/planner/store/calendar-item";
import { effectiveEnd } from "./grid-geometry";

/** A card's column among the items it overlaps: `index` of `count` equal shares. */
export interface OverlapSlot {
  index: number;
  count: number;
}

type Timed = Pick<CalendarItem, "id" | "start" | "end">;

/**
 * Side-by-side placement of one day's items. An item's group is every item of the day (itself
 * included) that starts before its effective end and ends (effectively) after its start, ordered
 * by start, ties by the later end first; its share of the width is 1 ÷ group size, at its
 * position in that group. Groups are per item, not transitive: an item touching two others that
 * do not touch each other sees both, while each of those sees only it.
 */
export function overlapLayout(items: readonly Timed[]): Map<string, OverlapSlot> {
  const ordered = items
    .map((item) => ({
      id: item.id,
      start: item.start.getTime(),
      end: item.end.getTime(),
      effectiveEnd: effectiveEnd(item).getTime(),
    }))
    .sort((a, b) => a.start - b.start || b.end - a.end);
  const layout = new Map<string, OverlapSlot>();
  for (const item of ordered) {
    let index = 0;
    let count = 0;
    for (const other of ordered) {
      // Ordered by start: nothing further on can start before this item ends.
      if (other.start >= item.effectiveEnd) break;
      if (other.effectiveEnd <= item.start) continue;
      if (other === item) index = count;
      count++;
    }
    layout.set(item.id, { index, count });
  }
  return layout;
}
