import type { TaskService } from "@/api/services/task-service";

type GroupSource = Pick<TaskService, "getTaskGroups">;

const inFlight = new WeakMap<GroupSource, Promise<string[]>>();

/**
 * The user's category names. Editors that appear together (a long conversation opening) share
 * one request; one that appears later asks again, so names made meanwhile are included.
 */
export function loadTaskGroups(source: GroupSource): Promise<string[]> {
  const running = inFlight.get(source);
  if (running) return running;
  const request = source.getTaskGroups().finally(() => inFlight.delete(source));
  inFlight.set(source, request);
  return request;
}

/** The names a category menu offers: the current one first, then the loaded ones, each once. */
export function categoryChoices(current: string, loaded: readonly string[]): string[] {
  return [...new Set([current, ...loaded])].filter((name) => name.trim() !== "");
}
