import type { GoogleCalendarEntry } from "@/api/records/calendar-records";

/** "N de M selecionada", plural unless exactly one calendar is listed. */
export function selectionCountText(selected: number, listed: number): string {
  return `${selected} de ${listed} selecionada${listed === 1 ? "" : "s"}`;
}

/** The ids the server holds as selected. */
export const savedSelection = (calendars: GoogleCalendarEntry[]): Set<string> =>
  new Set(calendars.filter((calendar) => calendar.isSelected).map((calendar) => calendar.id));

/** Whether `selected` differs from what the server holds, in size or in members. */
export function selectionChanged(
  calendars: GoogleCalendarEntry[],
  selected: ReadonlySet<string>,
): boolean {
  const saved = savedSelection(calendars);
  return saved.size !== selected.size || [...selected].some((id) => !saved.has(id));
}
