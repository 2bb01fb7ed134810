import {
  emptyRule,
  formatRule,
  parseRule,
  weekdayOf,
  type Frequency,
  type RuleParts,
  type Weekday,
} from "./rule-parts";

/** The custom editor's fields; every field keeps its value while another frequency is shown. */
export interface RepeatForm {
  freq: Frequency;
  interval: number;
  /** Weekly: the days, Monday first. */
  weekdays: Weekday[];
  /** Monthly: on day N, on the Nth (or last) weekday, or on the last day of the month. */
  monthly: "day" | "weekday" | "last-day";
  monthDay: number;
  /** 1 to 4, or -1 for "último". */
  ordinal: number;
  weekday: Weekday;
  /** Yearly: the month (1–12) and day. */
  month: number;
  /** "HH:MM", or "" for no time. */
  time: string;
  end: "never" | "until" | "count";
  /** "YYYY-MM-DD". */
  until: string;
  count: number;
}

const pad = (value: number) => String(value).padStart(2, "0");

/** The ordinal of `day`'s weekday in its month: 1 to 4, or -1 when it is the last one. */
function ordinalOf(day: Date): number {
  const next = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 7);
  if (next.getMonth() !== day.getMonth()) return -1;
  return Math.ceil(day.getDate() / 7);
}

/** The editor's fields for `rule` (null: a new repetition), defaults taken from `day`. */
export function formFrom(rule: string | null, day: Date, time: string | null): RepeatForm {
  const parts: RuleParts = (rule ? parseRule(rule) : null) ?? emptyRule("WEEKLY");
  const plain = parts.byDay.filter((entry) => entry.ordinal === 0).map((entry) => entry.weekday);
  const nth = parts.byDay.find((entry) => entry.ordinal !== 0);
  const setPos = parts.bySetPos[0];
  const monthDay = parts.byMonthDay[0];
  const inMonth: RepeatForm["monthly"] =
    monthDay === -1 ? "last-day" : nth || (setPos && plain.length === 1) ? "weekday" : "day";
  const later = new Date(day.getFullYear(), day.getMonth() + 3, day.getDate());
  return {
    freq: parts.freq,
    interval: parts.interval,
    weekdays: plain.length > 0 ? plain : [weekdayOf(day)],
    monthly: inMonth,
    monthDay: monthDay && monthDay > 0 ? monthDay : day.getDate(),
    ordinal: nth?.ordinal ?? setPos ?? ordinalOf(day),
    weekday: nth?.weekday ?? (setPos ? plain[0] : undefined) ?? weekdayOf(day),
    month: parts.byMonth[0] ?? day.getMonth() + 1,
    time: time ?? "",
    end: parts.count !== null ? "count" : parts.until !== null ? "until" : "never",
    until:
      parts.until ?? `${later.getFullYear()}-${pad(later.getMonth() + 1)}-${pad(later.getDate())}`,
    count: parts.count ?? 10,
  };
}

/** The rule the editor's fields say. */
export function ruleOf(form: RepeatForm): string {
  const parts = emptyRule(form.freq);
  parts.interval = Math.max(1, Math.floor(form.interval) || 1);
  const monthDay = Math.min(31, Math.max(1, Math.floor(form.monthDay) || 1));
  if (form.freq === "WEEKLY")
    parts.byDay = form.weekdays.map((weekday) => ({ weekday, ordinal: 0 }));
  if (form.freq === "MONTHLY") {
    if (form.monthly === "day") parts.byMonthDay = [monthDay];
    else if (form.monthly === "last-day") parts.byMonthDay = [-1];
    else parts.byDay = [{ weekday: form.weekday, ordinal: form.ordinal }];
  }
  if (form.freq === "YEARLY") {
    parts.byMonth = [form.month];
    parts.byMonthDay = [monthDay];
  }
  if (form.end === "count") parts.count = Math.max(1, Math.floor(form.count) || 1);
  if (form.end === "until") parts.until = form.until;
  return formatRule(parts);
}

/** Why the fields cannot be saved yet, in the person's words; null when they can. */
export function formProblem(form: RepeatForm): string | null {
  if (form.freq === "WEEKLY" && form.weekdays.length === 0) return "Escolha ao menos um dia.";
  if (form.end === "until" && !/^\d{4}-\d{2}-\d{2}$/.test(form.until)) {
    return "Escolha a data do fim.";
  }
  return null;
}
