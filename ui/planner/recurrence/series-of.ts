import type { Series } from "@/api/records/series-records";
import type { Task } from "@/api/records/task-records";
import { describeRule } from "./rule-text";

/** The series a task is an occurrence of, when the planner has read it. */
export const seriesOf = (series: readonly Series[], task: Pick<Task, "seriesId">) =>
  task.seriesId ? series.find((item) => item.id === task.seriesId) : undefined;

/**
 * The words of a task's repetition ("Toda segunda e quarta às 09:00"), "Repete" while its series
 * is still being read, null for a task of its own.
 */
export function repeatTextOf(series: readonly Series[], task: Pick<Task, "seriesId">) {
  if (!task.seriesId) return null;
  const found = seriesOf(series, task);
  return found ? describeRule(found.rule, found) : "Repete";
}
