import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";
import type { CalendarItem } from "../store/calendar-item";

/** What a change reads from the planner at the moment it starts. */
export interface PlannerSnapshot {
  tasks: readonly Task[];
  schedulesWithoutTasks: readonly Schedule[];
  categories: readonly Category[];
  items: readonly CalendarItem[];
}

export const findTask = (snapshot: PlannerSnapshot, id: string): Task | undefined =>
  snapshot.tasks.find((task) => task.id === id);

export const categoryIdNamed = (snapshot: PlannerSnapshot, name: string): string | null =>
  snapshot.categories.find((category) => category.name === name)?.id ?? null;

/** Whole minutes between two instants, rounded. */
export const minutesBetween = (start: Date, end: Date): number =>
  Math.round((end.getTime() - start.getTime()) / 60_000);
