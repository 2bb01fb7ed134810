import type { Schedule } from "@/api/records/schedule-records";
import type { Task } from "@/api/records/task-records";
import { runOptimistic } from "../store/run-optimistic";
import { taskScheduleFrom } from "./event-operations";
import type { OperationDeps } from "./operation-deps";
import { categoryIdNamed, minutesBetween, type PlannerSnapshot } from "./planner-snapshot";

export interface NewEventForm {
  title: string;
  /** A category name. */
  category: string;
  /** On: a task pinned to the slot; off: an event of its own. */
  pinAsTask: boolean;
}

export interface Selection {
  start: Date;
  end: Date;
}

/** Creates what the "Novo evento" form describes over the selected slot. */
export async function createFromSelection(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  form: NewEventForm,
  selection: Selection,
): Promise<void> {
  const title = form.title.trim();
  const now = deps.now().toISOString();
  const start = selection.start.toISOString();
  const end = selection.end.toISOString();
  const categoryId = categoryIdNamed(snapshot, form.category);

  if (form.pinAsTask) {
    const estimate = minutesBetween(selection.start, selection.end);
    const temporary: Task = {
      id: deps.newId(),
      userId: deps.userId,
      title,
      group: form.category,
      categoryId,
      type: "standard",
      estimate,
      status: "ToDo",
      comment: null,
      conclusionDate: null,
      createdAt: now,
      updatedAt: now,
      schedule: {
        id: deps.newId(),
        startDate: start,
        endDate: end,
        categoryId,
        createdAt: now,
        updatedAt: now,
      },
    };
    await runOptimistic({
      showError: deps.showError,
      errorMessage: "Não foi possível criar a tarefa.",
      refetchOnFailure: () => deps.store.refetchTasks(),
      apply: () => deps.store.addTaskLocal(temporary),
      revert: () => deps.store.removeTaskLocal(temporary.id),
      async request() {
        const [id] = await deps.services.tasks.createTasks([
          { title, group: form.category, type: "standard", estimate, status: "ToDo" },
        ]);
        const schedule = await deps.services.schedules.createSchedule({
          taskId: id,
          startTime: start,
          endTime: end,
        });
        return { id, schedule };
      },
      onSuccess({ id, schedule }) {
        deps.store.replaceTaskId(temporary.id, id);
        deps.store.applyScheduleOnTask(id, taskScheduleFrom(schedule));
      },
    });
    return;
  }

  const temporary: Schedule = {
    id: deps.newId(),
    userId: deps.userId,
    taskId: null,
    title,
    type: form.category,
    categoryId,
    isCanceled: false,
    startDate: start,
    endDate: end,
    createdAt: now,
    updatedAt: now,
  };
  await runOptimistic({
    showError: deps.showError,
    errorMessage: "Não foi possível criar o evento.",
    refetchOnFailure: () => deps.store.refetchSchedulesWithoutTasks(),
    apply: () => deps.store.addStandaloneSchedule(temporary),
    revert: () => deps.store.removeStandaloneSchedule(temporary.id),
    request: () =>
      deps.services.schedules.createSchedule({
        title,
        type: form.category,
        startTime: start,
        endTime: end,
      }),
    onSuccess(created) {
      deps.store.removeStandaloneSchedule(temporary.id);
      deps.store.addStandaloneSchedule(created);
    },
  });
}
