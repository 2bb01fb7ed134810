import { isTaskItem, type CalendarItem } from "@/planner/store/calendar-item";

/** A task being worked on now: open, and `now` inside its slot (end excluded). */
export const isInProgress = (item: CalendarItem, now: Date): boolean =>
  isTaskItem(item) &&
  item.status !== "Completed" &&
  item.start.getTime() <= now.getTime() &&
  now.getTime() < item.end.getTime();

/** Only open tasks of ours can be renamed, retimed and dragged. */
export const isEditable = (item: CalendarItem): boolean =>
  isTaskItem(item) && !item.isGoogleEvent && item.status !== "Completed";
