export type QuickDateKey = "today" | "tomorrow" | "nextMon";

export interface QuickDateOption {
  key: QuickDateKey;
  label: string;
  /** Local date at 00:00. */
  date: Date;
}

const addDays = (day: Date, days: number) =>
  new Date(day.getFullYear(), day.getMonth(), day.getDate() + days);

// Made once per locale: a list of rows each offering these dates calls this on every render, and
// building a formatter costs far more than formatting with one.
const formats = new Map<string, Intl.DateTimeFormat>();
function dayMonthFormat(locale: string): Intl.DateTimeFormat {
  let format = formats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: "2-digit", month: "short" });
    formats.set(locale, format);
  }
  return format;
}

/** Today, tomorrow and the first Monday strictly after today, labelled for the scheduling menus. */
export function quickDateOptions(now: Date = new Date(), locale = "pt-BR"): QuickDateOption[] {
  const today = addDays(now, 0);
  const weekday = today.getDay();
  const untilMonday = weekday === 1 ? 7 : (1 - weekday + 7) % 7;
  const format = dayMonthFormat(locale);
  const option = (key: QuickDateKey, prefix: string, date: Date): QuickDateOption => ({
    key,
    label: prefix + format.format(date),
    date,
  });
  return [
    option("today", "Hoje, ", today),
    option("tomorrow", "Amanhã, ", addDays(today, 1)),
    option("nextMon", "Próxima segunda, ", addDays(today, untilMonday)),
  ];
}
