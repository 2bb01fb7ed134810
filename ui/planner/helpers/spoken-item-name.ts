import type { CalendarItem } from "@/planner/store/calendar-item";

export type SpokenItem = Pick<
  CalendarItem,
  "title" | "start" | "end" | "type" | "status" | "taskType" | "isGoogleEvent" | "isCanceled"
>;

export interface SpokenNameOptions {
  locale?: string;
  /** The zone whose wall clock is read; the system's when left out. */
  timeZone?: string;
}

// Built once per locale and zone: every card and row of a full week asks for its name on render.
const formats = new Map<string, { weekday: Intl.DateTimeFormat; time: Intl.DateTimeFormat }>();
function formatsFor(locale: string, timeZone: string | undefined) {
  const key = `${locale}|${timeZone ?? ""}`;
  let found = formats.get(key);
  if (!found) {
    found = {
      weekday: new Intl.DateTimeFormat(locale, { weekday: "long", timeZone }),
      time: new Intl.DateTimeFormat(locale, {
        hour: "2-digit",
        minute: "2-digit",
        hourCycle: "h23",
        timeZone,
      }),
    };
    formats.set(key, found);
  }
  return found;
}

// People say "quarta", not "quarta-feira", when they read out an agenda.
const spokenWeekday = (format: Intl.DateTimeFormat, date: Date) =>
  format.format(date).replace(/-feira$/, "");

/**
 * What a screen reader says for an entry of the week grid or the day list:
 * "Reunião de equipe, quarta, 14:00 a 15:30, Trabalho" — the title, the weekday, the times, the
 * category, and whether it is done or cancelled.
 */
export function spokenItemName(
  item: SpokenItem,
  { locale = "pt-BR", timeZone }: SpokenNameOptions = {},
): string {
  const { weekday, time } = formatsFor(locale, timeZone);
  const startDay = spokenWeekday(weekday, item.start);
  const endDay = spokenWeekday(weekday, item.end);
  const sameDay = startDay === endDay && item.end.getTime() - item.start.getTime() < 24 * 3_600_000;
  const span = sameDay
    ? `${startDay}, ${time.format(item.start)} a ${time.format(item.end)}`
    : `${startDay}, ${time.format(item.start)} a ${endDay}, ${time.format(item.end)}`;
  const parts = [item.title, span];
  if (item.isGoogleEvent) parts.push("Google Agenda");
  else if (item.type) parts.push(item.type);
  if (item.taskType !== undefined && item.status === "Completed") parts.push("concluída");
  if (item.taskType === undefined && item.isCanceled && !item.isGoogleEvent)
    parts.push("cancelado");
  return parts.join(", ");
}
