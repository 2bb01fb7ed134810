import type { Category } from "@/api/records/category-records";
import type { EventType } from "@/api/records/event-types";
import type { Task } from "@/api/records/task-records";
import type { NewEventForm } from "@/planner/operations/new-event-operations";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import type { CalendarItem } from "@/planner/store/calendar-item";

export const DEFAULT_CATEGORY = "Geral";

export const EMPTY_FORM: NewEventForm = { title: "", category: DEFAULT_CATEGORY, pinAsTask: false };

/**
 * The category names the form offers: "Geral", every task's category and every entry's
 * category, once each, in plain character order. Google events have a source, not a category.
 */
export function categoryNames(tasks: readonly Task[], items: readonly CalendarItem[]): string[] {
  const names = new Set([DEFAULT_CATEGORY]);
  for (const task of tasks) if (task.group) names.add(task.group);
  for (const item of items) if (item.type && !item.isGoogleEvent) names.add(item.type);
  return [...names].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

/** The names as the category menu lists them: pt-BR order, ignoring case and accents. */
export function menuOrder(names: readonly string[], locale = "pt-BR"): string[] {
  const collator = new Intl.Collator(locale, { sensitivity: "base" });
  return [...names].sort(collator.compare);
}

/** An event type's half-transparent colour at full strength. */
export const fullStrength = (color: string): string =>
  color.replace(
    /^rgba\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*[\d.]+\s*\)$/,
    "rgb($1, $2, $3)",
  );

/**
 * The dot beside a category name: the category's palette accent when it exists, else the
 * default event type of that name at full strength, else grey.
 */
export function categoryDotColor(
  name: string,
  categories: readonly Category[],
  eventTypes: readonly EventType[],
): string {
  const category = categories.find((candidate) => candidate.name === name);
  if (category) return resolveCategoryColor(category.id, category.name, category.color).accent;
  const type = eventTypes.find((candidate) => candidate.name === name);
  return type ? fullStrength(type.color) : "var(--color-muted-strong)";
}

/** `date` at the clock time of a time field's "HH:MM", or null when the text is not one. */
export function withClockTime(date: Date, text: string): Date | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  if (hours > 23 || minutes > 59) return null;
  const next = new Date(date);
  next.setHours(hours, minutes);
  return next;
}
