import type { CalendarItem } from "@/planner/store/calendar-item";
import { minutesBetween } from "./grid-geometry";

/** How much a card shows: one small line, a line with the start time, or title and times. */
export type CardVariant = "compact" | "medium" | "full";

export function cardVariant(item: Pick<CalendarItem, "start" | "end" | "taskType">): CardVariant {
  const minutes = minutesBetween(item.start, item.end);
  if (minutes <= 15 || item.taskType === "quick") return "compact";
  return minutes <= 45 ? "medium" : "full";
}

/** The inline start time of a medium card: left out for long titles and narrow cards. */
export const showsInlineTime = (title: string, cardWidth: number): boolean =>
  title.length <= 14 && cardWidth > 160;

/** A completed task or a cancelled event is drawn faded and struck through; Google events never. */
export function isDimmed(item: CalendarItem): boolean {
  if (item.isGoogleEvent) return false;
  if (item.taskType !== undefined) return item.status === "Completed";
  return item.isCanceled === true;
}

export const isCancelled = (item: CalendarItem): boolean =>
  item.taskType === undefined && item.isCanceled === true;

/** The title as a card or the menu shows it: a cancelled event's with "X " in front. */
export const shownTitle = (item: CalendarItem, title = item.title): string =>
  isCancelled(item) ? `X ${title}` : title;

/** The drawn width of a card: its share of the column less a gap, wider when alone. */
export const cardGap = (count: number): number => (count > 1 ? 6 : 8);
