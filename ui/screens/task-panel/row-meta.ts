// Made once per locale and form: every row of the panel asks on every render.
const formats = new Map<string, Intl.DateTimeFormat>();
function format(locale: string, sameDay: boolean): Intl.DateTimeFormat {
  const key = `${locale}|${sameDay}`;
  let found = formats.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(
      locale,
      sameDay
        ? { hour: "2-digit", minute: "2-digit", hour12: false }
        : { day: "2-digit", month: "2-digit", year: "numeric" },
    );
    formats.set(key, found);
  }
  return found;
}

/** A scheduled row's start: its time when it falls on `today`, else its date. */
export function startLabel(start: Date, today: Date, locale = "pt-BR"): string {
  const sameDay =
    start.getFullYear() === today.getFullYear() &&
    start.getMonth() === today.getMonth() &&
    start.getDate() === today.getDate();
  return format(locale, sameDay).format(start);
}
