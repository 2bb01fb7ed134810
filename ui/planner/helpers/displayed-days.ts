/** Midnight of the day `date` falls on, in local time. */
export const startOfDay = (date: Date): Date =>
  new Date(date.getFullYear(), date.getMonth(), date.getDate());

export const addDays = (date: Date, days: number): Date =>
  new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);

/**
 * The days a list of `count` days shows around `focus`: it starts floor((count − 1) / 2) days
 * before the focus date, so the focus sits in the middle (or just left of it).
 */
export function displayedDays(focus: Date, count: number): Date[] {
  const first = addDays(startOfDay(focus), -Math.floor((count - 1) / 2));
  return Array.from({ length: count }, (_, index) => addDays(first, index));
}

export const isSameDay = (a: Date, b: Date): boolean =>
  a.getFullYear() === b.getFullYear() &&
  a.getMonth() === b.getMonth() &&
  a.getDate() === b.getDate();

/** Whether `today` is one of the days shown around `focus`. */
export const showsDay = (focus: Date, count: number, today: Date): boolean =>
  displayedDays(focus, count).some((day) => isSameDay(day, today));
