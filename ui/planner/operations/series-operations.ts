import { ApiError } from "@/api/client/api-error";
import type { SeriesChanges, SeriesScope } from "@/api/records/series-records";
import type { Task } from "@/api/records/task-records";
import type { OperationDeps } from "./operation-deps";

// Changes to repeating tasks. The server decides which occurrences a change reaches, so each one
// ends by reloading the tasks (and the series), the way every change the store cannot patch
// locally does.

/** What "Repetir" hands over: the rule and, when the person set one, the time of day. */
export interface RepeatChoice {
  rule: string;
  /** "HH:MM"; undefined keeps what the task or series has, null takes the time away. */
  time?: string | null;
}

const pad = (value: number) => String(value).padStart(2, "0");

/** "YYYY-MM-DD" of a local date. */
export const localDateText = (date: Date) =>
  `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

/** "HH:MM" of a local time. */
export const localTimeText = (date: Date) => `${pad(date.getHours())}:${pad(date.getMinutes())}`;

/** The server's own words when it refused the request, else the fixed sentence. */
const reasonOf = (error: unknown, fallback: string) =>
  error instanceof ApiError &&
  error.kind === "http" &&
  error.status !== undefined &&
  error.status < 500
    ? error.message
    : fallback;

async function reload(deps: OperationDeps): Promise<void> {
  await Promise.all([deps.store.refetchTasks(), deps.store.refetchSeries()]);
}

async function attempt(deps: OperationDeps, fallback: string, send: () => Promise<unknown>) {
  try {
    await send();
  } catch (error) {
    console.error(fallback, error);
    deps.showError(reasonOf(error, fallback));
    return false;
  } finally {
    await reload(deps);
  }
  return true;
}

/**
 * Turns a task of its own into a series from the task's day (today when it has none) and at its
 * time when it is on the calendar. The series brings its own first occurrence, so the task it
 * came from is deleted once the series exists.
 */
export function makeRepeating(deps: OperationDeps, task: Task, choice: RepeatChoice) {
  const start = task.schedule ? new Date(task.schedule.startDate) : deps.now();
  const time =
    choice.time !== undefined ? choice.time : task.schedule ? localTimeText(start) : null;
  return attempt(deps, "Não foi possível repetir a tarefa.", async () => {
    await deps.services.series.create({
      title: task.title,
      rule: choice.rule,
      startDate: localDateText(start),
      time,
      estimate: task.estimate ?? null,
      group: task.group,
      type: task.type,
      comment: task.comment,
      ...(task.categoryId ? { categoryId: task.categoryId } : {}),
    });
    await deps.services.tasks.deleteTask(task.id);
  });
}

/** Changes an occurrence, the ones from it on, or the whole series. */
export function changeSeries(
  deps: OperationDeps,
  task: Task,
  scope: SeriesScope,
  changes: SeriesChanges,
) {
  if (!task.seriesId) return Promise.resolve(false);
  const seriesId = task.seriesId;
  return attempt(deps, "Não foi possível alterar a repetição.", () =>
    deps.services.series.update(seriesId, scope, task.occurrenceDate ?? null, changes),
  );
}

/** Deletes an occurrence, the ones from it on, or the whole series. */
export function deleteFromSeries(deps: OperationDeps, task: Task, scope: SeriesScope) {
  if (!task.seriesId) return Promise.resolve(false);
  const seriesId = task.seriesId;
  return attempt(deps, "Não foi possível excluir a repetição.", () =>
    deps.services.series.remove(seriesId, scope, task.occurrenceDate ?? null),
  );
}
