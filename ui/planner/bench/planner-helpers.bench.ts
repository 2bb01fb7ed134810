import { bench, describe } from "vitest";
import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";
import { findFreeSlot } from "../helpers/find-free-slot";
import { buildCalendarItems } from "../store/build-calendar-items";
import { category, schedule, task, taskSchedule } from "../store/test-records";

// A heavy user: 1 000 tasks (900 of them on the calendar) and 200 standalone schedules over one
// week, 08:00 to 22:00, in 10 categories.
const monday = new Date(2026, 2, 9);
const at = (day: number, minutes: number) =>
  new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + day, 8, minutes);

const categories: Category[] = Array.from({ length: 10 }, (_, i) =>
  category({ id: `cat-${i}`, name: `Categoria ${i}`, color: i % 2 ? "green" : null }),
);
const tasks: Task[] = Array.from({ length: 1000 }, (_, i) => {
  const start = at(i % 7, (i * 7) % 800);
  const end = new Date(start.getTime() + 20 * 60_000);
  return task({
    id: `task-${i}`,
    title: `Tarefa ${i}`,
    categoryId: `cat-${i % 10}`,
    schedule: i % 10 === 9 ? null : taskSchedule(start.toISOString(), end.toISOString(), `s-${i}`),
  });
});
const schedules: Schedule[] = Array.from({ length: 200 }, (_, i) => {
  const start = at(i % 7, (i * 13) % 800);
  return schedule({
    id: `standalone-${i}`,
    startDate: start.toISOString(),
    endDate: new Date(start.getTime() + 30 * 60_000).toISOString(),
  });
});
const items = buildCalendarItems(tasks, schedules, [], categories);
const now = new Date(2026, 2, 1, 12);

describe("planner helpers, 1 000 tasks and 200 standalone schedules", () => {
  bench("buildCalendarItems", () => {
    buildCalendarItems(tasks, schedules, [], categories);
  });
  bench("findFreeSlot, 30 minutes on a busy day", () => {
    findFreeSlot(at(2, 0), 30, items, { startTime: "08:00", endTime: "22:00" }, null, now);
  });
  bench("findFreeSlot, 90 minutes on another busy day", () => {
    findFreeSlot(at(3, 0), 90, items, { startTime: "08:00", endTime: "22:00" }, null, now);
  });
});
