import { shortMonth } from "./time-text";

/**
 * The shown week's title: "14-20 dez. 2026" within one month, "28 dez. - 3 jan. 2026" across
 * two. The year is always the first day's.
 */
export function weekTitle(first: Date, last: Date, locale = "pt-BR"): string {
  const firstMonth = shortMonth(first, locale);
  const lastMonth = shortMonth(last, locale);
  const year = first.getFullYear();
  if (firstMonth === lastMonth) {
    return `${first.getDate()}-${last.getDate()} ${firstMonth} ${year}`;
  }
  return `${first.getDate()} ${firstMonth} - ${last.getDate()} ${lastMonth} ${year}`;
}

/** Sunday first, as the day headers show them. */
export const WEEKDAY_LABELS = ["Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"] as const;
