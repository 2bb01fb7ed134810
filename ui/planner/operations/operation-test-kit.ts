import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Services } from "@/foundation/services/services";
import { createPlannerStore } from "../store/planner-store";
import { schedule as scheduleRecord } from "../store/test-records";
import type { OperationDeps } from "./operation-deps";

type Call = [string, ...unknown[]];

/**
 * A real planner store with backend calls that are recorded and, when `failing` names them,
 * refused — the failures a test needs to provoke. Reloads are recorded too. The store's own
 * category load answers `categories`, so a test can seed them with `store.operations.refetchCategories`.
 */
export function operationKit(
  failing: readonly string[] = [],
  { categories }: { categories?: Category[] } = {},
) {
  const calls: Call[] = [];
  const reloads: string[] = [];
  const answer =
    <T>(name: string, reply: (...args: unknown[]) => T) =>
    async (...args: unknown[]): Promise<T> => {
      calls.push([name, ...args]);
      if (failing.includes(name)) throw new Error(`${name} refused on purpose`);
      return reply(...args);
    };
  const createdSchedule = (body: unknown): Schedule => {
    const { startTime, endTime, taskId, title, type } = body as Record<string, string>;
    return scheduleRecord({
      id: "sched-new",
      taskId: taskId ?? null,
      title: title ?? null,
      type: type ?? null,
      startDate: startTime,
      endDate: endTime,
    });
  };
  const services = {
    tasks: {
      createTasks: answer("createTasks", () => ["task-new"]),
      updateTask: answer("updateTask", () => ({})),
      updateTaskStatus: answer("updateTaskStatus", () => ({}) as never),
      deleteTask: answer("deleteTask", () => undefined),
    },
    schedules: {
      createSchedule: answer("createSchedule", createdSchedule),
      updateScheduleDates: answer("updateScheduleDates", () => undefined),
      deleteSchedule: answer("deleteSchedule", () => undefined),
    },
    series: {
      create: answer("createSeries", () => ({}) as never),
      update: answer("updateSeries", () => ({}) as never),
      remove: answer("removeSeries", () => undefined),
    },
    categories: {
      renameCategory: answer("renameCategory", () => ({}) as never),
      setCategoryColor: answer("setCategoryColor", () => ({}) as never),
      setDefault: answer("setDefault", () => ({}) as never),
    },
  } as unknown as OperationDeps["services"];
  const never = () => new Promise<never>(() => {});
  const loads = {
    tasks: { getTasksWithSchedules: never },
    schedules: { getSchedules: never },
    categories: { listCategories: categories ? () => Promise.resolve(categories) : never },
    calendar: {
      getConnectionStatus: never,
      getGoogleEvents: never,
      connectGoogle: never,
      disconnectGoogle: never,
    },
    openUrl: never,
  } as unknown as Services;
  const store = createPlannerStore(loads);
  const recordReload =
    (name: string): (() => Promise<void>) =>
    async () => {
      reloads.push(name);
    };
  const errors: string[] = [];
  let ids = 0;
  const deps: OperationDeps = {
    store: {
      ...store.operations,
      refetchTasks: recordReload("tasks"),
      refetchSchedulesWithoutTasks: recordReload("schedules"),
      refetchCategories: recordReload("categories"),
      refetchSeries: recordReload("series"),
    },
    services,
    showError: (message) => errors.push(message),
    now: () => new Date("2026-03-10T15:00:00.000Z"),
    newId: () => `temp-${++ids}`,
    userId: "user-1",
  };
  /** Lets the reloads that a failure schedules run. */
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return { store, deps, calls, reloads, errors, settle };
}
