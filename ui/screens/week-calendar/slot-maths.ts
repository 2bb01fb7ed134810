import type { DraggedTask } from "@/planner/drag/dragged-task";
import {
  addMinutes,
  DEFAULT_SELECTION_MINUTES,
  GRID_HEIGHT,
  HALF_SLOT_MINUTES,
  SLOT_COUNT,
  SLOT_HEIGHT,
  SLOT_MINUTES,
  TIME_COLUMN_WIDTH,
  yOf,
} from "./grid-geometry";

export interface GridBox {
  left: number;
  top: number;
  width: number;
}

/** The day column (0 = Sunday) and the minutes after midnight a point of the grid falls on. */
export interface SlotPoint {
  day: number;
  /** The slot's start, plus 15 when the point is in its lower half. */
  minutes: number;
}

/**
 * The slot under a point given in the same coordinates as `grid` (the box of the time column and
 * the seven day columns, 1152 px high). Points over the time column or off the grid give null.
 */
export function slotAt(grid: GridBox, x: number, y: number): SlotPoint | null {
  const columnWidth = (grid.width - TIME_COLUMN_WIDTH) / 7;
  const dx = x - grid.left - TIME_COLUMN_WIDTH;
  const dy = y - grid.top;
  // Written to refuse NaN too: a drag event without coordinates lands nowhere.
  if (!(columnWidth > 0 && dx >= 0 && dy >= 0)) return null;
  const day = Math.floor(dx / columnWidth);
  const slot = Math.floor(dy / SLOT_HEIGHT);
  if (day > 6 || slot >= SLOT_COUNT) return null;
  const lowerHalf = dy - slot * SLOT_HEIGHT >= SLOT_HEIGHT / 2;
  return { day, minutes: slot * SLOT_MINUTES + (lowerHalf ? HALF_SLOT_MINUTES : 0) };
}

/** The instant a slot point stands for, on the given days of the shown week. */
export const slotInstant = (days: readonly Date[], point: SlotPoint): Date =>
  addMinutes(days[point.day], point.minutes);

/** A finished selection: ordered, and a single instant becomes the 30 minutes after it. */
export function selectionRange(anchor: Date, end: Date): { start: Date; end: Date } {
  const [first, last] = anchor <= end ? [anchor, end] : [end, anchor];
  if (first.getTime() === last.getTime()) {
    return { start: first, end: addMinutes(first, DEFAULT_SELECTION_MINUTES) };
  }
  return { start: first, end: last };
}

/** The part of a range drawn on one day column, in px from the column's top. */
export interface DayClip {
  start: Date;
  end: Date;
  top: number;
  bottom: number;
}

/**
 * The part of a range (in either order) that falls on `day` (its 00:00), or null when the range
 * misses the day. A range reaching the next midnight ends at the column's foot.
 */
export function clipToDay(range: { start: Date; end: Date }, day: Date): DayClip | null {
  const [start, end] =
    range.start <= range.end ? [range.start, range.end] : [range.end, range.start];
  const next = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1);
  if (start >= next || end < day || (end.getTime() === day.getTime() && start < day)) return null;
  const clippedStart = start < day ? day : start;
  const clippedEnd = end > next ? next : end;
  return {
    start: clippedStart,
    end: clippedEnd,
    top: yOf(clippedStart),
    bottom: clippedEnd >= next ? GRID_HEIGHT : yOf(clippedEnd),
  };
}

/** Where a dragged task lands when dropped at `start`: for its slot's length, else its estimate. */
export function dropSpan(task: DraggedTask, start: Date): { start: Date; end: Date } {
  const length = task.scheduleDurationMs ?? task.estimateMinutes * 60_000;
  return { start, end: new Date(start.getTime() + length) };
}
