import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";

const stamp = "2026-03-01T12:00:00.000Z";

/** A task as the backend lists it; override what the test is about. */
export function task(changes: Partial<Task> = {}): Task {
  return {
    id: "task-1",
    userId: "user-1",
    title: "Relatório",
    group: "Trabalho",
    categoryId: null,
    type: "standard",
    estimate: 30,
    status: "ToDo",
    comment: null,
    conclusionDate: null,
    createdAt: stamp,
    updatedAt: stamp,
    schedule: null,
    ...changes,
  };
}

export function taskSchedule(startDate: string, endDate: string, id = "sched-1") {
  return { id, startDate, endDate, categoryId: null, createdAt: stamp, updatedAt: stamp };
}

export function schedule(changes: Partial<Schedule> = {}): Schedule {
  return {
    id: "sched-a",
    userId: "user-1",
    taskId: null,
    title: "Almoço",
    type: "Pessoal",
    isCanceled: false,
    startDate: "2026-03-10T12:00:00.000Z",
    endDate: "2026-03-10T13:00:00.000Z",
    createdAt: stamp,
    updatedAt: stamp,
    ...changes,
  };
}

export function category(changes: Partial<Category> = {}): Category {
  return {
    id: "cat-1",
    userId: "user-1",
    name: "Trabalho",
    color: null,
    isDefault: false,
    createdAt: stamp,
    updatedAt: stamp,
    ...changes,
  };
}
