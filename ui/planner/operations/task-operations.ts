import type { Category } from "@/api/records/category-records";
import { isPlaceholderId } from "@/api/records/placeholder-id";
import type { Schedule } from "@/api/records/schedule-records";
import type { Task, TaskSchedule, TaskStatus, TaskType } from "@/api/records/task-records";
import { findFreeSlot, type DayWindow } from "../helpers/find-free-slot";
import type { CalendarItem } from "../store/calendar-item";
import { runOptimistic } from "../store/run-optimistic";
import type { OperationDeps } from "./operation-deps";

const MINUTE_MS = 60_000;
const DEFAULT_SCHEDULE_MINUTES = 15;

/** The panel's task changes, each applied to the store first and undone when the backend refuses. */

export interface NewTaskEntry {
  title: string;
  /** The category name the task goes into; it may name no category yet. */
  group: string;
  type: TaskType;
  estimate: number;
}

const categoryIdNamed = (categories: readonly Category[], name: string) =>
  categories.find((category) => category.name === name)?.id ?? null;

const reloadTasks = (deps: OperationDeps) => () => deps.store.refetchTasks();

/** Adds a task under a placeholder id, swapped for the backend's once it answers. */
export async function addTask(
  deps: OperationDeps,
  entry: NewTaskEntry,
  categories: readonly Category[],
): Promise<string | null> {
  const id = deps.newId();
  const stamp = deps.now().toISOString();
  const local: Task = {
    id,
    userId: deps.userId,
    title: entry.title,
    group: entry.group,
    categoryId: categoryIdNamed(categories, entry.group),
    type: entry.type,
    estimate: entry.estimate,
    status: "ToDo",
    comment: null,
    conclusionDate: null,
    schedule: null,
    createdAt: stamp,
    updatedAt: stamp,
  };
  const ids = await runOptimistic({
    apply: () => deps.store.addTaskLocal(local),
    request: () =>
      deps.services.tasks.createTasks([
        {
          title: entry.title,
          group: entry.group,
          type: entry.type,
          estimate: entry.estimate,
          status: "ToDo",
        },
      ]),
    onSuccess: (created) => {
      if (created[0]) deps.store.replaceTaskId(id, created[0]);
    },
    revert: () => deps.store.removeTaskLocal(id),
    showError: deps.showError,
    errorMessage: "Não foi possível criar a tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
  return ids?.[0] ?? null;
}

/** `onReverted` runs after a refused rename has restored the old title. */
export async function renameTask(
  deps: OperationDeps,
  task: Task,
  title: string,
  onReverted: () => void = () => {},
): Promise<void> {
  await runOptimistic({
    apply: () => deps.store.applyTaskPatch(task.id, { title }),
    request: () => deps.services.tasks.updateTask(task.id, { title }),
    revert: () => {
      deps.store.applyTaskPatch(task.id, { title: task.title });
      onReverted();
    },
    showError: deps.showError,
    errorMessage: "Não foi possível renomear a tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
}

/** Completes ("Completed") or reopens ("ToDo") a task; `onReverted` runs after a refusal. */
export async function setTaskCompletion(
  deps: OperationDeps,
  task: Task,
  status: "Completed" | "ToDo",
  onReverted: () => void = () => {},
): Promise<void> {
  const previous: { status: TaskStatus; conclusionDate: string | null } = {
    status: task.status,
    conclusionDate: task.conclusionDate,
  };
  const conclusionDate = status === "Completed" ? deps.now().toISOString() : null;
  await runOptimistic({
    apply: () => deps.store.applyTaskPatch(task.id, { status, conclusionDate }),
    request: () => deps.services.tasks.updateTaskStatus(task.id, status),
    revert: () => {
      deps.store.applyTaskPatch(task.id, previous);
      onReverted();
    },
    showError: deps.showError,
    errorMessage:
      status === "Completed"
        ? "Não foi possível concluir a tarefa."
        : "Não foi possível reabrir a tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
}

export async function deleteTask(deps: OperationDeps, task: Task): Promise<void> {
  await runOptimistic({
    apply: () => deps.store.removeTaskLocal(task.id),
    request: () => deps.services.tasks.deleteTask(task.id),
    revert: () => deps.store.addTaskLocal(task),
    showError: deps.showError,
    errorMessage: "Não foi possível excluir a tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
}

/** A new length; a scheduled task's slot keeps its start and ends that many minutes later. */
export async function changeTaskDuration(
  deps: OperationDeps,
  task: Task,
  choice: { type: TaskType; minutes: number },
): Promise<void> {
  const schedule = task.schedule;
  const endDate = schedule
    ? new Date(new Date(schedule.startDate).getTime() + choice.minutes * MINUTE_MS).toISOString()
    : null;
  await runOptimistic({
    apply: () => {
      deps.store.applyTaskPatch(task.id, { estimate: choice.minutes, type: choice.type });
      if (schedule && endDate) deps.store.applyScheduleOnTask(task.id, { ...schedule, endDate });
    },
    request: async () => {
      await deps.services.tasks.updateTask(task.id, {
        estimate: choice.minutes,
        type: choice.type,
      });
      if (schedule && endDate) {
        await deps.services.schedules.updateScheduleDates(schedule.id, {
          startDate: schedule.startDate,
          endDate,
        });
      }
    },
    revert: () => {
      deps.store.applyTaskPatch(task.id, { estimate: task.estimate, type: task.type });
      if (schedule) deps.store.applyScheduleOnTask(task.id, schedule);
    },
    showError: deps.showError,
    errorMessage: "Não foi possível atualizar a duração.",
    refetchOnFailure: reloadTasks(deps),
  });
}

const embedded = (schedule: Schedule): TaskSchedule => ({
  id: schedule.id,
  startDate: schedule.startDate,
  endDate: schedule.endDate,
  categoryId: schedule.categoryId ?? null,
  createdAt: schedule.createdAt,
  updatedAt: schedule.updatedAt,
});

/**
 * Puts an unscheduled task on `day`, in the first free slot of the user's day window. A task the
 * backend has not confirmed yet, or one already on the calendar, is left alone.
 */
export async function scheduleTaskOnDay(
  deps: OperationDeps,
  task: Task,
  day: Date,
  items: readonly CalendarItem[],
  dayWindow: DayWindow,
): Promise<void> {
  if (task.schedule || isPlaceholderId(task.id)) return;
  const minutes = task.estimate ? task.estimate : DEFAULT_SCHEDULE_MINUTES;
  const now = deps.now();
  const slot = findFreeSlot(day, minutes, items, dayWindow, undefined, now);
  const stamp = now.toISOString();
  const local: TaskSchedule = {
    id: deps.newId(),
    startDate: slot.start.toISOString(),
    endDate: slot.end.toISOString(),
    categoryId: task.categoryId ?? null,
    createdAt: stamp,
    updatedAt: stamp,
  };
  await runOptimistic({
    apply: () => deps.store.applyScheduleOnTask(task.id, local),
    request: () =>
      deps.services.schedules.createSchedule({
        taskId: task.id,
        startTime: local.startDate,
        endTime: local.endDate,
      }),
    onSuccess: (created) => deps.store.applyScheduleOnTask(task.id, embedded(created)),
    revert: () => deps.store.applyScheduleOnTask(task.id, null),
    showError: deps.showError,
    errorMessage: "Não foi possível agendar a tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
}

/** From the row's category menu: the task joins the named group; only the name is sent. */
export async function changeTaskCategory(
  deps: OperationDeps,
  task: Task,
  name: string,
  categories: readonly Category[],
): Promise<void> {
  const previous = { group: task.group, categoryId: task.categoryId };
  await runOptimistic({
    apply: () =>
      deps.store.applyTaskPatch(task.id, {
        group: name,
        categoryId: categoryIdNamed(categories, name),
      }),
    request: () => deps.services.tasks.updateTask(task.id, { group: name }),
    revert: () => deps.store.applyTaskPatch(task.id, previous),
    showError: deps.showError,
    errorMessage: "Não foi possível mudar a categoria da tarefa.",
    refetchOnFailure: reloadTasks(deps),
  });
}

/** A task dropped on another category's group; only the category id is sent. */
export async function moveTaskToCategory(
  deps: OperationDeps,
  task: Task,
  category: Pick<Category, "id" | "name">,
): Promise<void> {
  if (task.categoryId === category.id) return;
  const previous = { group: task.group, categoryId: task.categoryId };
  await runOptimistic({
    apply: () =>
      deps.store.applyTaskPatch(task.id, { group: category.name, categoryId: category.id }),
    request: () => deps.services.tasks.updateTask(task.id, { categoryId: category.id }),
    revert: () => deps.store.applyTaskPatch(task.id, previous),
    showError: deps.showError,
    errorMessage: "Não foi possível mover a tarefa de categoria.",
    refetchOnFailure: reloadTasks(deps),
  });
}

/** A scheduled task dropped into the Backlog loses its slot. */
export async function unscheduleTask(deps: OperationDeps, task: Task): Promise<void> {
  const schedule = task.schedule;
  if (!schedule) return;
  await runOptimistic({
    apply: () => deps.store.applyScheduleOnTask(task.id, null),
    request: () => deps.services.schedules.deleteSchedule(schedule.id),
    revert: () => deps.store.applyScheduleOnTask(task.id, schedule),
    showError: deps.showError,
    errorMessage: "Não foi possível remover o agendamento.",
    refetchOnFailure: reloadTasks(deps),
  });
}
