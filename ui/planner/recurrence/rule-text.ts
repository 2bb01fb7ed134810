import { parseRule, WEEKDAYS, type DayEntry, type RuleParts, type Weekday } from "./rule-parts";

/** Said when a rule holds parts the app cannot put into words. */
export const CUSTOM_RULE_TEXT = "Repetição personalizada";

const DAY_NAMES: Record<Weekday, { short: string; long: string; male: boolean }> = {
  MO: { short: "segunda", long: "segunda-feira", male: false },
  TU: { short: "terça", long: "terça-feira", male: false },
  WE: { short: "quarta", long: "quarta-feira", male: false },
  TH: { short: "quinta", long: "quinta-feira", male: false },
  FR: { short: "sexta", long: "sexta-feira", male: false },
  SA: { short: "sábado", long: "sábado", male: true },
  SU: { short: "domingo", long: "domingo", male: true },
};

export const MONTHS = [
  "janeiro",
  "fevereiro",
  "março",
  "abril",
  "maio",
  "junho",
  "julho",
  "agosto",
  "setembro",
  "outubro",
  "novembro",
  "dezembro",
];

const ORDINALS: Record<number, [string, string]> = {
  1: ["primeira", "primeiro"],
  2: ["segunda", "segundo"],
  3: ["terceira", "terceiro"],
  4: ["quarta", "quarto"],
  5: ["quinta", "quinto"],
  [-1]: ["última", "último"],
  [-2]: ["penúltima", "penúltimo"],
};

const WORKDAYS = "MO,TU,WE,TH,FR";

/** "a, b e c". */
function list(items: readonly string[]): string {
  if (items.length <= 1) return items.join("");
  return `${items.slice(0, -1).join(", ")} e ${items[items.length - 1]}`;
}

const pad = (value: number) => String(value).padStart(2, "0");

/** "Toda segunda", "Todo sábado": the article agrees with the first day named. */
const every = (male: boolean) => (male ? "Todo" : "Toda");

function plainDays(days: readonly DayEntry[]): Weekday[] {
  const set = new Set(days.map((day) => day.weekday));
  return WEEKDAYS.filter((weekday) => set.has(weekday));
}

/** "segunda e quarta", in week order from Monday. */
const dayList = (days: readonly Weekday[]) => list(days.map((day) => DAY_NAMES[day].short));

/** "última sexta-feira", "terceiro domingo"; null for an ordinal the app has no word for. */
function nthDay(weekday: Weekday, ordinal: number): string | null {
  const words = ORDINALS[ordinal];
  if (!words) return null;
  const name = DAY_NAMES[weekday];
  return `${name.male ? words[1] : words[0]} ${name.long}`;
}

/** "dia 5", "último dia"; null when the day cannot be said. */
function monthDay(day: number): string | null {
  if (day > 0 && day <= 31) return `dia ${day}`;
  if (day === -1) return "último dia";
  if (day === -2) return "penúltimo dia";
  return null;
}

/** The phrase for an ordinal weekday within a period ("Na última sexta-feira do mês"). */
function nthPhrase(parts: RuleParts, period: string): string | null {
  let entry: DayEntry | undefined;
  if (parts.byDay.length === 1 && parts.bySetPos.length === 0) entry = parts.byDay[0];
  else if (parts.bySetPos.length === 1 && parts.byDay.every((day) => day.ordinal === 0)) {
    // BYDAY=FR;BYSETPOS=-1 says the same as BYDAY=-1FR.
    if (parts.byDay.length === 1) entry = { ...parts.byDay[0], ordinal: parts.bySetPos[0] };
  }
  if (!entry || entry.ordinal === 0) return null;
  const words = nthDay(entry.weekday, entry.ordinal);
  if (!words) return null;
  return `${DAY_NAMES[entry.weekday].male ? "No" : "Na"} ${words} ${period}`;
}

function dailyText(parts: RuleParts): string | null {
  if (parts.byMonthDay.length > 0 || parts.byMonth.length > 0) return null;
  if (parts.byDay.length > 0) return weeklyText({ ...parts, interval: 1 });
  return parts.interval === 1 ? "Todo dia" : `A cada ${parts.interval} dias`;
}

function weeklyText(parts: RuleParts): string | null {
  if (parts.byMonthDay.length > 0 || parts.byMonth.length > 0) return null;
  if (parts.byDay.some((day) => day.ordinal !== 0)) return null;
  const days = plainDays(parts.byDay);
  const interval = parts.interval;
  if (days.length === 0) return interval === 1 ? "Toda semana" : `A cada ${interval} semanas`;
  if (interval === 1 && days.length === 7) return "Todo dia";
  if (interval === 1 && days.join(",") === WORKDAYS) return "Dias úteis";
  if (interval === 1) return `${every(DAY_NAMES[days[0]].male)} ${dayList(days)}`;
  const article = DAY_NAMES[days[0]].male ? "no" : "na";
  return `A cada ${interval} semanas, ${article} ${dayList(days)}`;
}

/** "Todo dia 5", "No último dia do mês", "Na terceira terça-feira do mês"; null if unsayable. */
function monthlyText(parts: RuleParts, start: Date | null): string | null {
  const interval = parts.interval;
  const period = interval === 1 ? "do mês" : `a cada ${interval} meses`;
  const months = parts.byMonth.length > 0 ? ` em ${list(parts.byMonth.map(monthName))}` : "";
  if (parts.byDay.length > 0) {
    if (parts.byMonthDay.length > 0) return null;
    const nth = nthPhrase(parts, period);
    return nth === null ? null : nth + months;
  }
  const days = parts.byMonthDay.length > 0 ? parts.byMonthDay : start ? [start.getDate()] : [];
  if (days.length === 0) return interval === 1 ? "Todo mês" : `A cada ${interval} meses`;
  const said = days.map(monthDay);
  if (said.some((item) => item === null)) return null;
  const words = list(said as string[]);
  if (days.every((day) => day > 0)) {
    // "Todo dia 5 e 20": one "dia" is enough.
    const numbers = list(days.map(String));
    return interval === 1
      ? `Todo dia ${numbers}${months}`
      : `A cada ${interval} meses, no dia ${numbers}${months}`;
  }
  return interval === 1 ? `No ${words} do mês${months}` : `A cada ${interval} meses, no ${words}`;
}

function monthName(month: number): string {
  return MONTHS[month - 1] ?? String(month);
}

function yearlyText(parts: RuleParts, start: Date | null): string | null {
  const interval = parts.interval;
  const lead = interval === 1 ? "Todo ano" : `A cada ${interval} anos`;
  if (parts.byDay.length > 0) {
    if (parts.byMonth.length !== 1 || parts.byMonthDay.length > 0) return null;
    const nth = nthPhrase(parts, `de ${monthName(parts.byMonth[0])}`);
    if (nth === null) return null;
    return interval === 1 ? nth : `${lead}, ${nth.charAt(0).toLowerCase()}${nth.slice(1)}`;
  }
  const month = parts.byMonth.length > 0 ? parts.byMonth : start ? [start.getMonth() + 1] : [];
  const day = parts.byMonthDay.length > 0 ? parts.byMonthDay : start ? [start.getDate()] : [];
  if (month.length === 0 || day.length === 0) return lead;
  if (month.length > 1 || day.length > 1 || day[0] < 1 || month[0] < 1 || month[0] > 12) {
    return null;
  }
  return `${lead} em ${pad(day[0])}/${pad(month[0])}`;
}

/** ", 3 vezes", ", até 30/06" (the year only when it is not the start's). */
function endText(parts: RuleParts, start: Date | null): string {
  if (parts.count !== null) return `, ${parts.count} ${parts.count === 1 ? "vez" : "vezes"}`;
  if (parts.until === null) return "";
  const [year, month, day] = parts.until.split("-");
  const sameYear = start === null || start.getFullYear() === Number(year);
  return `, até ${day}/${month}${sameYear ? "" : `/${year}`}`;
}

const dateOf = (text: string | null | undefined): Date | null => {
  const match = text ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(text) : null;
  return match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : null;
};

export interface RuleTextOptions {
  /** "HH:MM", the wall-clock time every occurrence starts at. */
  time?: string | null;
  /** "YYYY-MM-DD", the series' first day: it fills in a rule's implied day and month. */
  startDate?: string | null;
}

/**
 * A recurrence rule in Portuguese words, as the repeat mark and the menus say it: "Dias úteis",
 * "Toda segunda e quarta às 09:00", "Na última sexta-feira do mês", "A cada 2 semanas, até
 * 30/06".
 */
export function describeRule(rule: string, { time, startDate }: RuleTextOptions = {}): string {
  const parts = parseRule(rule);
  if (!parts) return CUSTOM_RULE_TEXT;
  const start = dateOf(startDate);
  const text =
    parts.freq === "DAILY"
      ? dailyText(parts)
      : parts.freq === "WEEKLY"
        ? weeklyText(parts)
        : parts.freq === "MONTHLY"
          ? monthlyText(parts, start)
          : yearlyText(parts, start);
  if (text === null) return CUSTOM_RULE_TEXT;
  return `${text}${time ? ` às ${time}` : ""}${endText(parts, start)}`;
}
