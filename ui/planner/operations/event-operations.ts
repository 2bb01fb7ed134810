import type { Schedule } from "@/api/records/schedule-records";
import type { Task, TaskSchedule, TaskStatus } from "@/api/records/task-records";
import type { DraggedTask } from "../drag/dragged-task";
import { findFreeSlot, type DayWindow } from "../helpers/find-free-slot";
import { isTaskItem, type CalendarItem } from "../store/calendar-item";
import { runOptimistic } from "../store/run-optimistic";
import type { OperationDeps } from "./operation-deps";
import { findTask, minutesBetween, type PlannerSnapshot } from "./planner-snapshot";

// The changes the central views (grid, day-part list) and their menus ask the page to make.

const iso = (date: Date) => date.toISOString();

function change(deps: OperationDeps, errorMessage: string, refetch: "tasks" | "schedules") {
  return {
    showError: deps.showError,
    errorMessage,
    refetchOnFailure:
      refetch === "tasks"
        ? () => deps.store.refetchTasks()
        : () => deps.store.refetchSchedulesWithoutTasks(),
  };
}

/** The schedule a task gets back from the backend, as the task carries it. */
export const taskScheduleFrom = (schedule: Schedule): TaskSchedule => ({
  id: schedule.id,
  startDate: schedule.startDate,
  endDate: schedule.endDate,
  categoryId: schedule.categoryId ?? null,
  createdAt: schedule.createdAt,
  updatedAt: schedule.updatedAt,
});

/** Moves the schedule of a task that has one; the errors differ by gesture. */
function moveTaskSchedule(
  deps: OperationDeps,
  task: Task & { schedule: TaskSchedule },
  start: Date,
  end: Date,
  errorMessage: string,
  estimate?: number,
) {
  const previous = task.schedule;
  const previousEstimate = task.estimate;
  const estimateChanges = estimate !== undefined && estimate !== task.estimate;
  return runOptimistic({
    ...change(deps, errorMessage, "tasks"),
    apply() {
      deps.store.applyScheduleOnTask(task.id, {
        ...previous,
        startDate: iso(start),
        endDate: iso(end),
      });
      if (estimateChanges) deps.store.applyTaskPatch(task.id, { estimate });
    },
    revert() {
      deps.store.applyScheduleOnTask(task.id, previous);
      if (estimateChanges) deps.store.applyTaskPatch(task.id, { estimate: previousEstimate });
    },
    async request() {
      await deps.services.schedules.updateScheduleDates(previous.id, {
        startDate: iso(start),
        endDate: iso(end),
      });
      if (estimateChanges) await deps.services.tasks.updateTask(task.id, { estimate });
    },
  });
}

/** Whether a stored slot already runs from `start` to `end`. */
const sameDates = (slot: { startDate: string; endDate: string }, start: Date, end: Date) =>
  new Date(slot.startDate).getTime() === start.getTime() &&
  new Date(slot.endDate).getTime() === end.getTime();

const scheduled = (task: Task | undefined): task is Task & { schedule: TaskSchedule } =>
  Boolean(task?.schedule);

/** Takes an item off the calendar: a task goes back to the backlog, an event is deleted. */
export async function removeSchedule(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  item: CalendarItem,
): Promise<void> {
  if (isTaskItem(item)) {
    const task = findTask(snapshot, item.id);
    if (!scheduled(task)) return;
    const previous = task.schedule;
    await runOptimistic({
      ...change(deps, "Não foi possível remover o agendamento.", "tasks"),
      apply: () => deps.store.applyScheduleOnTask(task.id, null),
      revert: () => deps.store.applyScheduleOnTask(task.id, previous),
      request: () => deps.services.schedules.deleteSchedule(previous.id),
    });
    return;
  }
  const standalone = snapshot.schedulesWithoutTasks.find((schedule) => schedule.id === item.id);
  await runOptimistic({
    ...change(deps, "Não foi possível remover o evento.", "schedules"),
    apply: () => deps.store.removeStandaloneSchedule(item.id),
    revert: () => {
      if (standalone) deps.store.addStandaloneSchedule(standalone);
    },
    request: () => deps.services.schedules.deleteSchedule(standalone?.id ?? item.id),
  });
}

/** Deletes a task item's task, its schedule first. */
export async function removeTask(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  item: CalendarItem,
): Promise<void> {
  const task = findTask(snapshot, item.id);
  if (!task) return;
  await runOptimistic({
    ...change(deps, "Não foi possível remover a tarefa.", "tasks"),
    apply: () => deps.store.removeTaskLocal(task.id),
    revert: () => deps.store.addTaskLocal(task),
    async request() {
      if (task.schedule) await deps.services.schedules.deleteSchedule(task.schedule.id);
      await deps.services.tasks.deleteTask(task.id);
    },
  });
}

export async function renameEvent(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  item: CalendarItem,
  title: string,
): Promise<void> {
  const task = findTask(snapshot, item.id);
  const previous = task?.title ?? item.title;
  await runOptimistic({
    ...change(deps, "Não foi possível renomear o evento.", "tasks"),
    apply: () => deps.store.applyTaskPatch(item.id, { title }),
    revert: () => deps.store.applyTaskPatch(item.id, { title: previous }),
    request: () => deps.services.tasks.updateTask(item.id, { title }),
  });
}

/** Moves a task item to the first free slot of `day` inside the user's day window. */
export async function rescheduleToDay(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  item: CalendarItem,
  day: Date,
  dayWindow: DayWindow,
): Promise<void> {
  const task = findTask(snapshot, item.id);
  if (!scheduled(task)) {
    console.warn("Reschedule: no scheduleId found for event", item.id);
    return;
  }
  const minutes = Math.max(15, minutesBetween(item.start, item.end));
  const slot = findFreeSlot(day, minutes, snapshot.items, dayWindow, item.id, deps.now());
  await moveTaskSchedule(deps, task, slot.start, slot.end, "Não foi possível reagendar o evento.");
}

/** A task dragged onto the calendar: moves its slot, or gives it one. */
export async function dropTaskOnCalendar(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  dragged: DraggedTask,
  start: Date,
  end: Date,
): Promise<void> {
  const task = findTask(snapshot, dragged.id);
  if (dragged.scheduleId) {
    if (!scheduled(task)) return;
    await moveTaskSchedule(deps, task, start, end, "Não foi possível mover o agendamento.");
    return;
  }
  const now = iso(deps.now());
  const temporary: TaskSchedule = {
    id: deps.newId(),
    startDate: iso(start),
    endDate: iso(end),
    categoryId: dragged.categoryId,
    createdAt: now,
    updatedAt: now,
  };
  const previous = task?.schedule ?? null;
  await runOptimistic({
    ...change(deps, "Não foi possível agendar a tarefa.", "tasks"),
    apply: () => deps.store.applyScheduleOnTask(dragged.id, temporary),
    revert: () => deps.store.applyScheduleOnTask(dragged.id, previous),
    request: () =>
      deps.services.schedules.createSchedule({
        taskId: dragged.id,
        startTime: iso(start),
        endTime: iso(end),
      }),
    onSuccess: (created) =>
      deps.store.applyScheduleOnTask(dragged.id, {
        ...taskScheduleFrom(created),
        categoryId: created.categoryId ?? dragged.categoryId,
      }),
  });
}

/** Completes or reopens a task. */
export async function setTaskCompletion(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  id: string,
  status: Extract<TaskStatus, "Completed" | "ToDo">,
): Promise<void> {
  const task = findTask(snapshot, id);
  if (!task) return;
  const previous = { status: task.status, conclusionDate: task.conclusionDate };
  const completing = status === "Completed";
  await runOptimistic({
    ...change(
      deps,
      completing ? "Não foi possível concluir a tarefa." : "Não foi possível reabrir a tarefa.",
      "tasks",
    ),
    apply: () =>
      deps.store.applyTaskPatch(id, {
        status,
        conclusionDate: completing ? iso(deps.now()) : null,
      }),
    revert: () => deps.store.applyTaskPatch(id, previous),
    request: () => deps.services.tasks.updateTaskStatus(id, status),
  });
}

/** The list view's circle: completes an open task, reopens a completed one. */
export function toggleTaskCompletion(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  id: string,
): Promise<void> {
  const task = findTask(snapshot, id);
  if (!task) return Promise.resolve();
  return setTaskCompletion(deps, snapshot, id, task.status === "Completed" ? "ToDo" : "Completed");
}

/**
 * An entry moved or resized on the grid. A task keeps its estimate in step with its new length
 * (at least 5 minutes); Google events are not ours to move.
 */
export async function moveOrResize(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  id: string,
  start: Date,
  end: Date,
): Promise<void> {
  if (id.startsWith("google-")) return;
  const minutes = Math.max(5, minutesBetween(start, end));
  const task = findTask(snapshot, id);
  if (scheduled(task)) {
    // The grid reports the end of every press, a plain click included: nothing moved, nothing sent.
    if (sameDates(task.schedule, start, end)) return;
    await moveTaskSchedule(deps, task, start, end, "Não foi possível mover o evento.", minutes);
    return;
  }
  const standalone = snapshot.schedulesWithoutTasks.find((schedule) => schedule.id === id);
  if (!standalone || sameDates(standalone, start, end)) return;
  const previous = { startDate: standalone.startDate, endDate: standalone.endDate };
  const dates = { startDate: iso(start), endDate: iso(end) };
  await runOptimistic({
    ...change(deps, "Não foi possível mover o evento.", "schedules"),
    apply: () => deps.store.applyStandaloneSchedulePatch(id, dates),
    revert: () => deps.store.applyStandaloneSchedulePatch(id, previous),
    request: () => deps.services.schedules.updateScheduleDates(id, dates),
  });
}
