import type { Slot } from "@/planner/helpers/find-free-slot";
import type { TimeWindow } from "./day-parts";

interface Timed {
  id: string;
  start: Date;
  end: Date;
}

export interface DropRequest {
  /** The target part's items on the target day, in time order; may hold the dragged item. */
  partItems: readonly Timed[];
  /** The dragged list item's id, or null for a task from the panel. */
  draggedId: string | null;
  /** Where the drop line was: an index into `partItems`. */
  targetIndex: number;
  /** The part's window on the target day. */
  window: TimeWindow;
  durationMs: number;
  /** Where the dragged task starts now; null when it is not on the calendar. */
  oldStart: Date | null;
}

/**
 * Where a dropped task lands between its new neighbours. Moving it later makes it follow the
 * previous item; moving it earlier makes it end where the next one starts — so the item keeps its
 * length and takes the place the line showed. An empty part puts it at the window start. A start
 * pushed off the target day is put back on it at the same time of day.
 */
export function placeDrop({
  partItems,
  draggedId,
  targetIndex,
  window,
  durationMs,
  oldStart,
}: DropRequest): Slot {
  const from = partItems.findIndex((item) => item.id === draggedId);
  const others = partItems.filter((item) => item.id !== draggedId);
  // The line counted the dragged item itself when it sat above the target.
  const index = from !== -1 && from < targetIndex ? targetIndex - 1 : targetIndex;

  let start: Date;
  if (others.length === 0) {
    start = new Date(window.start);
  } else {
    const previous = others[index - 1];
    const next = others[index];
    const anchor =
      previous && next
        ? (previous.end.getTime() + next.start.getTime()) / 2
        : previous
          ? previous.end.getTime()
          : next.start.getTime();
    if (oldStart === null || anchor >= oldStart.getTime()) {
      start = new Date(previous ? previous.end : window.start);
    } else {
      const end = next ? next.start : window.end;
      start = new Date(end.getTime() - durationMs);
    }
  }

  const day = window.start;
  if (
    start.getFullYear() !== day.getFullYear() ||
    start.getMonth() !== day.getMonth() ||
    start.getDate() !== day.getDate()
  ) {
    start = new Date(
      day.getFullYear(),
      day.getMonth(),
      day.getDate(),
      start.getHours(),
      start.getMinutes(),
      start.getSeconds(),
      start.getMilliseconds(),
    );
  }
  return { start, end: new Date(start.getTime() + durationMs) };
}
