import {
  addMinutes,
  CLICK_THRESHOLD,
  MOVE_STEP_MINUTES,
  SLOT_HEIGHT,
  SLOT_MINUTES,
} from "./grid-geometry";

/** Whether the pointer has travelled far enough from the press for the press not to be a click. */
export const passedClickThreshold = (dx: number, dy: number): boolean =>
  Math.abs(dx) > CLICK_THRESHOLD || Math.abs(dy) > CLICK_THRESHOLD;

/**
 * The time a vertical travel of `dy` px stands for, in whole steps of 5 minutes. Math.round
 * sends an exact half up, which is the later time for both directions.
 */
export const timeChangeMinutes = (dy: number): number =>
  // + 0 turns a rounded −0 into 0.
  Math.round(((dy / SLOT_HEIGHT) * SLOT_MINUTES) / MOVE_STEP_MINUTES) * MOVE_STEP_MINUTES + 0;

/**
 * The whole days a horizontal travel of `dx` px stands for, one day per eighth of the calendar's
 * full width (time column included); an exact half goes to the later day.
 */
export const dayChange = (dx: number, calendarWidth: number): number =>
  calendarWidth > 0 ? Math.round(dx / (calendarWidth / 8)) + 0 : 0;

/** `date` moved by `days` calendar days (kept at its clock time) and then by `minutes`. */
export function shifted(date: Date, minutes: number, days: number): Date {
  const moved = addMinutes(date, minutes);
  if (days === 0) return moved;
  return new Date(
    moved.getFullYear(),
    moved.getMonth(),
    moved.getDate() + days,
    moved.getHours(),
    moved.getMinutes(),
    moved.getSeconds(),
    moved.getMilliseconds(),
  );
}

export interface Span {
  start: Date;
  end: Date;
}

export type ResizeEdge = "top" | "bottom";

/** Where a pressed item goes for a pointer travel of (dx, dy) while it is moved. */
export function movedSpan(original: Span, dx: number, dy: number, calendarWidth: number): Span {
  const minutes = timeChangeMinutes(dy);
  const days = dayChange(dx, calendarWidth);
  return {
    start: shifted(original.start, minutes, days),
    end: shifted(original.end, minutes, days),
  };
}

/**
 * The change a resize from `edge` asks for after a travel of `dy`, or null when it would leave
 * the item ending at or before its start.
 */
export function resizedEdge(
  original: Span,
  edge: ResizeEdge,
  dy: number,
): { start: Date } | { end: Date } | null {
  const minutes = timeChangeMinutes(dy);
  if (edge === "top") {
    const start = addMinutes(original.start, minutes);
    return start < original.end ? { start } : null;
  }
  const end = addMinutes(original.end, minutes);
  return end > original.start ? { end } : null;
}
