import type { CalendarItem } from "../store/calendar-item";

/** The calendar entry running now, with its countdown. */
export interface ActiveEvent {
  event: CalendarItem;
  /** Whole minutes left. */
  timeRemaining: number;
  /** Whole per cent elapsed, 0 to 100. */
  progress: number;
}

/** The first entry still to do that runs at `now`; Google events and completed tasks never qualify. */
export function findActiveEvent(items: readonly CalendarItem[], now: Date): ActiveEvent | null {
  const nowMs = now.getTime();
  const event = items.find(
    (item) =>
      item.start.getTime() <= nowMs &&
      item.end.getTime() >= nowMs &&
      (item.status === undefined || item.status === "ToDo"),
  );
  if (!event) return null;
  const duration = (event.end.getTime() - event.start.getTime()) / 60_000;
  const elapsed = (nowMs - event.start.getTime()) / 60_000;
  return {
    event,
    timeRemaining: Math.round(Math.max(0, duration - elapsed)),
    // A zero-length entry that starts now counts as fully elapsed.
    progress: Math.round(duration > 0 ? Math.min(100, (elapsed / duration) * 100) : 100),
  };
}

/** The notification body for an entry starting: "Agora às 14:05". */
export function startNoticeBody(start: Date, locale = "pt-BR"): string {
  const time = new Intl.DateTimeFormat(locale, {
    hour: "2-digit",
    minute: "2-digit",
    hourCycle: "h23",
  }).format(start);
  return `Agora às ${time}`;
}
