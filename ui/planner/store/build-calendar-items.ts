import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Series } from "@/api/records/series-records";
import type { Task } from "@/api/records/task-records";
import { repeatTextOf } from "../recurrence/series-of";
import type { CalendarItem } from "./calendar-item";

type EmbeddedCategory = { color?: string | null } | null | undefined;

/** The stored colour of the listed category with that id, else that of the embedded one, else null. */
function categoryColorOf(
  categoryId: string | null | undefined,
  embedded: EmbeddedCategory,
  colorById: ReadonlyMap<string, string>,
): string | null {
  return (categoryId ? colorById.get(categoryId) : undefined) || embedded?.color || null;
}

/** Every calendar entry the planner shows: scheduled tasks, then standalone schedules, then Google events. */
export function buildCalendarItems(
  tasks: readonly Task[],
  schedulesWithoutTasks: readonly Schedule[],
  googleEvents: readonly CalendarItem[],
  categories: readonly Category[],
  series: readonly Series[] = [],
): CalendarItem[] {
  const colorById = new Map<string, string>();
  for (const category of categories) if (category.color) colorById.set(category.id, category.color);

  const items: CalendarItem[] = [];
  for (const task of tasks) {
    if (!task.schedule) continue;
    const item: CalendarItem = {
      id: task.id,
      title: task.title,
      start: new Date(task.schedule.startDate),
      end: new Date(task.schedule.endDate),
      type: task.group,
      categoryColor: categoryColorOf(task.categoryId, task.category, colorById),
      status: task.status === "InProgress" ? "ToDo" : task.status,
      taskType: task.type,
      comment: task.comment ? task.comment : null,
    };
    if (task.categoryId) item.categoryId = task.categoryId;
    const repeatText = repeatTextOf(series, task);
    if (repeatText) item.repeatText = repeatText;
    items.push(item);
  }
  for (const schedule of schedulesWithoutTasks) {
    const item: CalendarItem = {
      id: schedule.id,
      title: schedule.title || "Evento",
      start: new Date(schedule.startDate),
      end: new Date(schedule.endDate),
      type: schedule.type || "Geral",
      categoryColor: categoryColorOf(schedule.categoryId, schedule.category, colorById),
      status: "ToDo",
      isCanceled: schedule.isCanceled === true,
    };
    if (schedule.categoryId) item.categoryId = schedule.categoryId;
    items.push(item);
  }
  items.push(...googleEvents);
  return items;
}
