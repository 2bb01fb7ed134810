import type { CalendarItem } from "@/planner/store/calendar-item";

/** 24 px for every 30 minutes: 48 px an hour, 1152 px for the whole day. */
export const SLOT_HEIGHT = 24;
export const SLOT_MINUTES = 30;
export const SLOT_COUNT = 48;
export const GRID_HEIGHT = SLOT_HEIGHT * SLOT_COUNT;
export const TIME_COLUMN_WIDTH = 56;
/** The smallest height a card takes in the layout: 15 minutes. */
export const MIN_CARD_HEIGHT = 12;
/** No card is drawn lower than this, whatever the layout gives. */
export const MIN_DRAWN_HEIGHT = 14;
export const MOVE_STEP_MINUTES = 5;
export const CLICK_THRESHOLD = 3;
export const DEFAULT_SELECTION_MINUTES = 30;
/** Drops and selections land on the upper or lower half of a slot. */
export const HALF_SLOT_MINUTES = 15;

const MINUTE = 60_000;

export const addMinutes = (date: Date, minutes: number): Date =>
  new Date(date.getTime() + minutes * MINUTE);

export const minutesBetween = (start: Date, end: Date): number =>
  (end.getTime() - start.getTime()) / MINUTE;

/** Where an instant's clock time sits on the grid, in px from the top. */
export const yOf = (date: Date): number =>
  (date.getHours() * 2 + date.getMinutes() / SLOT_MINUTES) * SLOT_HEIGHT;

/** An item's end, but never less than 15 minutes after its start, as its card is drawn. */
export const effectiveEnd = (item: Pick<CalendarItem, "start" | "end">): Date =>
  new Date(Math.max(item.end.getTime(), item.start.getTime() + HALF_SLOT_MINUTES * MINUTE));

/**
 * The top and height of a card in the layout. The end's clock time is used as it is, so an item
 * running past midnight gets the minimum height on its start day.
 */
export function cardBox(item: Pick<CalendarItem, "start" | "end">): {
  top: number;
  height: number;
} {
  const top = yOf(item.start);
  return { top, height: Math.max(yOf(item.end) - top, MIN_CARD_HEIGHT) };
}

/** The faint blocks drawn while the week loads, by the day column's position. */
export const LOADING_BLOCKS: readonly (readonly { slot: number; slots: number }[])[] = [
  [],
  [{ slot: 8, slots: 4 }],
  [],
  [
    { slot: 6, slots: 3 },
    { slot: 16, slots: 2 },
  ],
  [{ slot: 10, slots: 4 }],
  [],
  [{ slot: 12, slots: 3 }],
];
