import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import type { Services } from "@/foundation/services/services";
import { createPlannerStore } from "../store/planner-store";
import { createOperationDeps } from "./operation-deps";

const NOW = new Date("2026-03-10T13:00:00.000Z");

/**
 * A real planner store seeded with `tasks` and `categories`, and backend services that record each
 * request; with `refuse` set, every request is refused with it. Reloads after a failure are
 * counted and never answer, so a test sees exactly what the revert left.
 */
export async function operationHarness({
  tasks,
  categories = [],
  refuse,
}: {
  tasks: Task[];
  categories?: Category[];
  refuse?: unknown;
}) {
  let seeded = false;
  const reloads = { tasks: 0, categories: 0 };
  const never = new Promise<never>(() => {});
  const loads = {
    tasks: {
      getTasksWithSchedules: () => {
        if (seeded) reloads.tasks++;
        return seeded ? never : Promise.resolve(tasks);
      },
    },
    schedules: { getSchedules: () => Promise.resolve([]) },
    categories: {
      listCategories: () => {
        if (seeded) reloads.categories++;
        return seeded ? never : Promise.resolve(categories);
      },
    },
    calendar: {},
    openUrl: () => Promise.resolve(),
  } as unknown as Services;
  const store = createPlannerStore(loads);
  await store.operations.refetchTasks();
  await store.operations.refetchCategories();
  seeded = true;

  const requests: string[] = [];
  const answer =
    <T>(name: string, result: T) =>
    (...args: unknown[]): Promise<T> => {
      requests.push(`${name} ${JSON.stringify(args)}`);
      return refuse === undefined ? Promise.resolve(result) : Promise.reject(refuse);
    };
  const created = {
    id: "sched-new",
    userId: "user-1",
    taskId: "task-1",
    title: null,
    type: null,
    categoryId: null,
    isCanceled: false,
    startDate: "2026-03-11T11:00:00.000Z",
    endDate: "2026-03-11T11:45:00.000Z",
    createdAt: NOW.toISOString(),
    updatedAt: NOW.toISOString(),
  };
  const services = {
    tasks: {
      createTasks: answer("createTasks", ["task-new"]),
      updateTask: answer("updateTask", {}),
      updateTaskStatus: answer("updateTaskStatus", {}),
      deleteTask: answer("deleteTask", undefined),
    },
    schedules: {
      createSchedule: answer("createSchedule", created),
      updateScheduleDates: answer("updateScheduleDates", undefined),
      deleteSchedule: answer("deleteSchedule", undefined),
    },
    categories: {
      renameCategory: answer("renameCategory", categories[0]),
      setCategoryColor: answer("setCategoryColor", categories[0]),
      setDefault: answer("setDefault", categories[0]),
    },
    now: () => NOW,
  } as unknown as Services;
  const notices: string[] = [];
  const deps = createOperationDeps(
    store.operations,
    services,
    (text) => notices.push(text),
    "user-1",
    { newId: () => "temp-1" },
  );
  return { store, deps, requests, notices, reloads, now: NOW };
}
