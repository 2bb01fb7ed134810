import type { CalendarItem } from "@/planner/store/calendar-item";

/** The shown week's items by day column, and every shown item by id. */
export interface WeekItems {
  days: readonly (readonly CalendarItem[])[];
  byId: ReadonlyMap<string, CalendarItem>;
}

const EMPTY: readonly CalendarItem[] = [];

const dayKey = (date: Date) => date.getFullYear() * 10_000 + date.getMonth() * 100 + date.getDate();

function sameValue(a: unknown, b: unknown): boolean {
  if (a instanceof Date && b instanceof Date) return a.getTime() === b.getTime();
  return Object.is(a, b);
}

/** Whether two records of one entry hold the same values (dates compared by instant). */
export function sameItem(a: CalendarItem, b: CalendarItem): boolean {
  if (a === b) return true;
  const keys = Object.keys(a) as (keyof CalendarItem)[];
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => sameValue(a[key], b[key]));
}

/**
 * Splits `events` into the seven day columns of the week starting on `days[0]` (an item belongs
 * to the day its start falls on), keeping the order of `events`. Whatever did not change since
 * `previous` keeps its identity: an unchanged item its old record, an unchanged day its old
 * list. So when the owner hands back the whole list after one card moved — or rebuilt from the
 * store with fresh records — only the columns and cards that really changed draw again.
 */
export function weekItems(
  events: readonly CalendarItem[],
  days: readonly Date[],
  previous: WeekItems | null,
): WeekItems {
  const column = new Map(days.map((day, index) => [dayKey(day), index]));
  const lists: CalendarItem[][] = days.map(() => []);
  const byId = new Map<string, CalendarItem>();
  for (const event of events) {
    const index = column.get(dayKey(event.start));
    if (index === undefined) continue;
    const old = previous?.byId.get(event.id);
    const item = old && sameItem(old, event) ? old : event;
    lists[index].push(item);
    byId.set(item.id, item);
  }
  return {
    byId,
    days: lists.map((list, index) => {
      const old = previous?.days[index];
      if (list.length === 0) return EMPTY;
      if (old && old.length === list.length && old.every((item, at) => item === list[at]))
        return old;
      return list;
    }),
  };
}
