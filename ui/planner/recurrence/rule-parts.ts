/** The pieces of an RFC 5545 recurrence rule the app reads and writes. */

export const WEEKDAYS = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"] as const;
export type Weekday = (typeof WEEKDAYS)[number];
export type Frequency = "DAILY" | "WEEKLY" | "MONTHLY" | "YEARLY";

/** A BYDAY entry: `ordinal` 0 means every such weekday, -1 the last one of the period. */
export interface DayEntry {
  weekday: Weekday;
  ordinal: number;
}

export interface RuleParts {
  freq: Frequency;
  interval: number;
  byDay: DayEntry[];
  byMonthDay: number[];
  byMonth: number[];
  bySetPos: number[];
  count: number | null;
  /** The last possible date, "YYYY-MM-DD". */
  until: string | null;
}

const FREQUENCIES: readonly string[] = ["DAILY", "WEEKLY", "MONTHLY", "YEARLY"];

const numbers = (text: string): number[] | null => {
  const values = text.split(",").map((item) => Number(item));
  return values.every((value) => Number.isInteger(value) && value !== 0) ? values : null;
};

function dayEntries(text: string): DayEntry[] | null {
  const entries: DayEntry[] = [];
  for (const item of text.split(",")) {
    const match = /^([+-]?\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$/.exec(item);
    if (!match) return null;
    entries.push({ weekday: match[2] as Weekday, ordinal: match[1] ? Number(match[1]) : 0 });
  }
  return entries;
}

/**
 * Reads a rule, with or without its "RRULE:" prefix; null when it is not one the app can say
 * (an unknown frequency or a malformed part). Parts the app does not use (WKST) are ignored.
 */
export function parseRule(text: string): RuleParts | null {
  const parts = emptyRule("DAILY");
  let freq: string | null = null;
  const body = text.trim().replace(/^RRULE:/i, "");
  for (const piece of body.split(";")) {
    if (piece === "") continue;
    const [rawName, value = ""] = piece.split("=", 2);
    const name = rawName.toUpperCase();
    const upper = value.toUpperCase();
    if (name === "FREQ") freq = upper;
    else if (name === "INTERVAL") parts.interval = Number(value);
    else if (name === "COUNT") parts.count = Number(value);
    else if (name === "UNTIL") {
      const match = /^(\d{4})(\d{2})(\d{2})/.exec(value);
      if (!match) return null;
      parts.until = `${match[1]}-${match[2]}-${match[3]}`;
    } else if (name === "BYDAY") {
      const entries = dayEntries(upper);
      if (!entries) return null;
      parts.byDay = entries;
    } else if (name === "BYMONTHDAY" || name === "BYMONTH" || name === "BYSETPOS") {
      const values = numbers(value);
      if (!values) return null;
      if (name === "BYMONTHDAY") parts.byMonthDay = values;
      else if (name === "BYMONTH") parts.byMonth = values;
      else parts.bySetPos = values;
    }
  }
  if (freq === null || !FREQUENCIES.includes(freq)) return null;
  parts.freq = freq as Frequency;
  const positive = (value: number | null) =>
    value === null || (Number.isInteger(value) && value > 0);
  if (!positive(parts.interval) || !positive(parts.count)) return null;
  return parts;
}

/** The rule's text, without the "RRULE:" prefix, in the order RFC 5545's examples use. */
export function formatRule(parts: RuleParts): string {
  const pieces = [`FREQ=${parts.freq}`];
  if (parts.interval > 1) pieces.push(`INTERVAL=${parts.interval}`);
  if (parts.byMonth.length > 0) pieces.push(`BYMONTH=${parts.byMonth.join(",")}`);
  if (parts.byMonthDay.length > 0) pieces.push(`BYMONTHDAY=${parts.byMonthDay.join(",")}`);
  if (parts.byDay.length > 0) {
    const days = parts.byDay.map((day) => `${day.ordinal === 0 ? "" : day.ordinal}${day.weekday}`);
    pieces.push(`BYDAY=${days.join(",")}`);
  }
  if (parts.bySetPos.length > 0) pieces.push(`BYSETPOS=${parts.bySetPos.join(",")}`);
  if (parts.count !== null) pieces.push(`COUNT=${parts.count}`);
  else if (parts.until !== null) pieces.push(`UNTIL=${parts.until.replaceAll("-", "")}`);
  return pieces.join(";");
}

/** A rule of the given frequency with nothing else set. */
export const emptyRule = (freq: Frequency): RuleParts => ({
  freq,
  interval: 1,
  byDay: [],
  byMonthDay: [],
  byMonth: [],
  bySetPos: [],
  count: null,
  until: null,
});

/** The RFC 5545 weekday of a local date. */
export const weekdayOf = (date: Date): Weekday => WEEKDAYS[(date.getDay() + 6) % 7];

/** Whether two rule texts say the same thing, whatever the order of their parts. */
export function sameRule(a: string, b: string): boolean {
  const left = parseRule(a);
  const right = parseRule(b);
  if (!left || !right) return a === b;
  const sorted = (parts: RuleParts) =>
    formatRule({
      ...parts,
      byDay: [...parts.byDay].sort(
        (x, y) =>
          WEEKDAYS.indexOf(x.weekday) - WEEKDAYS.indexOf(y.weekday) || x.ordinal - y.ordinal,
      ),
      byMonthDay: [...parts.byMonthDay].sort((x, y) => x - y),
      byMonth: [...parts.byMonth].sort((x, y) => x - y),
    });
  return sorted(left) === sorted(right);
}
