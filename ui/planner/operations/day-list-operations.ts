import type { Category } from "@/api/records/category-records";
import type { Task, TaskSchedule } from "@/api/records/task-records";
import type { Slot } from "../helpers/find-free-slot";
import { runOptimistic } from "../store/run-optimistic";
import {
  categoryRenameTarget,
  RENAME_CATEGORY_FAILED,
  renameCategory,
  setCategoryColor,
} from "./category-operations";
import { taskScheduleFrom } from "./event-operations";
import type { OperationDeps } from "./operation-deps";
import { categoryIdNamed, findTask, type PlannerSnapshot } from "./planner-snapshot";
import type { NewTaskEntry } from "./task-operations";

// The changes the day-part list makes itself: tasks created straight into a slot, times typed
// in place, drops, and the list's own wording for category changes.

const iso = (date: Date) => date.toISOString();

const onTasks = (deps: OperationDeps, errorMessage: string) => ({
  showError: deps.showError,
  errorMessage,
  refetchOnFailure: () => deps.store.refetchTasks(),
});

export interface CreatedTaskFollowers {
  /** The placeholder task is on the list. */
  onPlaced?(temporaryId: string): void;
  /** The backend's task replaced it. */
  onCreated?(temporaryId: string, id: string): void;
}

/**
 * A new task already in its slot: shown at once under placeholder ids, then created and
 * scheduled on the backend. Answers the task's id, or null when the backend refused.
 */
export async function createTaskInSlot(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  entry: NewTaskEntry,
  slot: Slot,
  followers: CreatedTaskFollowers = {},
): Promise<string | null> {
  const id = deps.newId();
  const stamp = iso(deps.now());
  const categoryId = categoryIdNamed(snapshot, entry.group);
  const schedule: TaskSchedule = {
    id: deps.newId(),
    startDate: iso(slot.start),
    endDate: iso(slot.end),
    categoryId,
    createdAt: stamp,
    updatedAt: stamp,
  };
  const local: Task = {
    id,
    userId: deps.userId,
    title: entry.title,
    group: entry.group,
    categoryId,
    type: entry.type,
    estimate: entry.estimate,
    status: "ToDo",
    comment: null,
    conclusionDate: null,
    schedule,
    createdAt: stamp,
    updatedAt: stamp,
  };
  const created = await runOptimistic({
    ...onTasks(deps, "Não foi possível criar a tarefa."),
    apply() {
      deps.store.addTaskLocal(local);
      followers.onPlaced?.(id);
    },
    revert: () => deps.store.removeTaskLocal(id),
    async request() {
      const [taskId] = await deps.services.tasks.createTasks([
        {
          title: entry.title,
          group: entry.group,
          type: entry.type,
          estimate: entry.estimate,
          status: "ToDo",
        },
      ]);
      if (!taskId) throw new Error("the backend created no task");
      const saved = await deps.services.schedules.createSchedule({
        taskId,
        startTime: schedule.startDate,
        endTime: schedule.endDate,
      });
      return { taskId, saved };
    },
    onSuccess({ taskId, saved }) {
      deps.store.replaceTaskId(id, taskId);
      deps.store.applyScheduleOnTask(taskId, {
        ...taskScheduleFrom(saved),
        categoryId: saved.categoryId ?? categoryId,
      });
      followers.onCreated?.(id, taskId);
    },
  });
  return created?.taskId ?? null;
}

/** Moves a scheduled task's slot; an unchanged slot sends nothing. */
function moveTaskSlot(
  deps: OperationDeps,
  task: Task & { schedule: TaskSchedule },
  slot: Slot,
  errorMessage: string,
) {
  const previous = task.schedule;
  const dates = { startDate: iso(slot.start), endDate: iso(slot.end) };
  return runOptimistic({
    ...onTasks(deps, errorMessage),
    apply: () => deps.store.applyScheduleOnTask(task.id, { ...previous, ...dates }),
    revert: () => deps.store.applyScheduleOnTask(task.id, previous),
    request: () => deps.services.schedules.updateScheduleDates(previous.id, dates),
  });
}

const scheduled = (task: Task | undefined): task is Task & { schedule: TaskSchedule } =>
  Boolean(task?.schedule);

/** A start or end time typed in place: the task's schedule takes the new slot. */
export async function retimeTask(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  taskId: string,
  slot: Slot,
): Promise<void> {
  const task = findTask(snapshot, taskId);
  if (!scheduled(task)) return;
  await moveTaskSlot(deps, task, slot, "Não foi possível mudar o horário da tarefa.");
}

/**
 * A task dropped into the list: an unscheduled one gets a schedule in the slot, a scheduled one
 * (or a standalone event, by its own id) is moved there. A drop that keeps the start sends nothing.
 */
export async function dropIntoSlot(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  id: string,
  slot: Slot,
): Promise<void> {
  const task = findTask(snapshot, id);
  if (task && !task.schedule) {
    const stamp = iso(deps.now());
    const temporary: TaskSchedule = {
      id: deps.newId(),
      startDate: iso(slot.start),
      endDate: iso(slot.end),
      categoryId: task.categoryId ?? null,
      createdAt: stamp,
      updatedAt: stamp,
    };
    await runOptimistic({
      ...onTasks(deps, "Não foi possível agendar a tarefa."),
      apply: () => deps.store.applyScheduleOnTask(id, temporary),
      revert: () => deps.store.applyScheduleOnTask(id, null),
      request: () =>
        deps.services.schedules.createSchedule({
          taskId: id,
          startTime: temporary.startDate,
          endTime: temporary.endDate,
        }),
      onSuccess: (saved) =>
        deps.store.applyScheduleOnTask(id, {
          ...taskScheduleFrom(saved),
          categoryId: saved.categoryId ?? temporary.categoryId,
        }),
    });
    return;
  }
  if (scheduled(task)) {
    if (new Date(task.schedule.startDate).getTime() === slot.start.getTime()) return;
    await moveTaskSlot(deps, task, slot, "Não foi possível mover a tarefa.");
    return;
  }
  const standalone = snapshot.schedulesWithoutTasks.find((schedule) => schedule.id === id);
  if (!standalone || new Date(standalone.startDate).getTime() === slot.start.getTime()) return;
  const previous = { startDate: standalone.startDate, endDate: standalone.endDate };
  const dates = { startDate: iso(slot.start), endDate: iso(slot.end) };
  await runOptimistic({
    showError: deps.showError,
    errorMessage: "Não foi possível mover a tarefa.",
    // A standalone event lives in the schedules, so that is the list to bring back in line.
    refetchOnFailure: () => deps.store.refetchSchedulesWithoutTasks(),
    apply: () => deps.store.applyStandaloneSchedulePatch(id, dates),
    revert: () => deps.store.applyStandaloneSchedulePatch(id, previous),
    request: () => deps.services.schedules.updateScheduleDates(id, dates),
  });
}

/**
 * Renames a category from a list menu. A refusal of any kind, a taken name included, is told
 * with one notice. Answers the name that was applied, or null when nothing was (or it failed).
 */
export async function renameCategoryFromList(
  deps: OperationDeps,
  category: Category,
  draft: string,
  tasks: readonly Task[],
  onApplied: (name: string) => void = () => {},
  onReverted: () => void = () => {},
): Promise<string | null> {
  const name = categoryRenameTarget(category, draft);
  if (name === null) return null;
  onApplied(name);
  const refusal = await renameCategory(deps, category, name, tasks);
  if (refusal === null) return name;
  onReverted();
  deps.showError(RENAME_CATEGORY_FAILED);
  return null;
}

/** A swatch picked in a list menu; the list words its notice after the category. */
export const setCategoryColorFromList = (
  deps: OperationDeps,
  category: Category,
  color: string,
): Promise<void> =>
  setCategoryColor(deps, category, color, "Não foi possível mudar a cor da categoria.");
