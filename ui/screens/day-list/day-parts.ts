import type { DayWindow } from "@/planner/helpers/find-free-slot";
import type { CalendarItem } from "@/planner/store/calendar-item";

export type DayPartKey = "manha" | "tarde" | "noite";

export interface DayPart {
  key: DayPartKey;
  label: string;
  /** Minutes of the day the part covers: [from, to). */
  from: number;
  to: number;
}

/** Morning, afternoon and night, in display order. */
export const DAY_PARTS: readonly DayPart[] = [
  { key: "manha", label: "Manhã", from: 0, to: 12 * 60 },
  { key: "tarde", label: "Tarde", from: 12 * 60, to: 18 * 60 },
  { key: "noite", label: "Noite", from: 18 * 60, to: 24 * 60 },
];

/** The part an item belongs to: the one its start's local hour falls in. */
export function partOf(date: Date): DayPartKey {
  const hour = date.getHours();
  return hour < 12 ? "manha" : hour < 18 ? "tarde" : "noite";
}

export interface TimeWindow {
  start: Date;
  end: Date;
}

/** "HH:MM" as minutes of the day; anything unreadable gives the fallback. */
function minutesOf(text: string | null | undefined, fallback: number): number {
  if (!text) return fallback;
  const [hours, minutes] = text.split(":").map((part) => (part.trim() === "" ? NaN : Number(part)));
  if (!Number.isFinite(hours) || minutes === undefined || !Number.isFinite(minutes)) {
    return fallback;
  }
  return hours * 60 + minutes;
}

/**
 * Where a part can take new tasks on `day`: its hours cut down to the user's day window (08:00 to
 * 22:00 when the profile has none). Null when the two do not meet, so nothing goes there.
 */
export function partWindow(day: Date, part: DayPart, dayWindow: DayWindow): TimeWindow | null {
  const from = Math.max(part.from, minutesOf(dayWindow.startTime, 8 * 60));
  const to = Math.min(part.to, minutesOf(dayWindow.endTime, 22 * 60));
  if (from >= to) return null;
  // From calendar fields, so a daylight-saving day keeps its wall times; 24:00 is the next midnight.
  const at = (minutes: number) =>
    new Date(day.getFullYear(), day.getMonth(), day.getDate(), 0, minutes);
  return { start: at(from), end: at(to) };
}

export const sameDay = (a: Date, b: Date): boolean =>
  a.getFullYear() === b.getFullYear() &&
  a.getMonth() === b.getMonth() &&
  a.getDate() === b.getDate();

export type DayItems = Record<DayPartKey, CalendarItem[]>;

/** The items that start on `day`, by part, each part in time order. */
export function itemsByPart(items: readonly CalendarItem[], day: Date): DayItems {
  const parts: DayItems = { manha: [], tarde: [], noite: [] };
  for (const item of items) {
    if (sameDay(item.start, day)) parts[partOf(item.start)].push(item);
  }
  for (const list of Object.values(parts)) {
    list.sort((a, b) => a.start.getTime() - b.start.getTime());
  }
  return parts;
}
