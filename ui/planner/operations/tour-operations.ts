import type { OperationDeps } from "./operation-deps";

/**
 * Deletes the tasks the guided tour created, all at once, then reloads the tasks and slots so
 * the page shows whatever remains. A failed deletion is only counted: the tour is over either way.
 */
export async function deleteTourTasks(
  deps: OperationDeps,
  taskIds: readonly string[],
): Promise<void> {
  const results = await Promise.allSettled(taskIds.map((id) => deps.services.tasks.deleteTask(id)));
  const failed = results.filter((result) => result.status === "rejected").length;
  if (failed > 0) {
    console.warn(`Tour cleanup: ${failed}/${taskIds.length} deletions failed`);
  }
  await Promise.all([deps.store.refetchTasks(), deps.store.refetchSchedulesWithoutTasks()]);
}
