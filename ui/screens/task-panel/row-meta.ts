/** A scheduled row's start: its time when it falls on `today`, else its date. */
export function startLabel(start: Date, today: Date, locale = "pt-BR"): string {
  const sameDay =
    start.getFullYear() === today.getFullYear() &&
    start.getMonth() === today.getMonth() &&
    start.getDate() === today.getDate();
  return sameDay
    ? new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit", hour12: false }).format(
        start,
      )
    : new Intl.DateTimeFormat(locale, { day: "2-digit", month: "2-digit", year: "numeric" }).format(
        start,
      );
}
