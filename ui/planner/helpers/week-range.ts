/** One shown week: Sunday 00:00 to Saturday 23:59:59.999, local time. */
export interface WeekRange {
  start: Date;
  end: Date;
}

/**
 * Sunday 00:00 of the week `now` falls in, moved by `offset` whole weeks. Built from calendar
 * fields rather than by adding milliseconds, so a daylight-saving change inside the week does
 * not shift midnight.
 */
export function weekStart(now: Date, offset = 0): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() - now.getDay() + 7 * offset);
}

/** The first and last instant of the week `now` falls in, moved by `offset` weeks. */
export function weekRange(now: Date, offset = 0): WeekRange {
  const start = weekStart(now, offset);
  const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 6, 23, 59, 59, 999);
  return { start, end };
}

/** The seven days of the week starting at `sunday`, each at 00:00. */
export function weekDays(sunday: Date): Date[] {
  return Array.from(
    { length: 7 },
    (_, index) => new Date(sunday.getFullYear(), sunday.getMonth(), sunday.getDate() + index),
  );
}
