import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { wrapFailure } from "../client/error-styles";
import { staleRecordFrom } from "../client/stale-record-error";
import {
  TaskGroups,
  TaskList,
  TaskStatusChange,
  TaskStatusResult,
  UnscheduledTaskList,
  type NewTask,
  type Task,
  type TaskChanges,
  type TaskStatus,
  type UnscheduledTask,
} from "../records/task-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";
import { createRecordTags } from "./record-tags";
import {
  announceTaskCompleted,
  registeredTaskCompletionEffects,
  type TaskCompletionEffects,
} from "./task-completion-effects";

const taskPath = (id: string) => `/tasks/${segment(id)}`;

/** The notice for an edit refused because the task changed on another device. */
export const TASK_CHANGED_ELSEWHERE = "Esta tarefa mudou em outro dispositivo";

const staleTask = (error: unknown) => staleRecordFrom(error, TASK_CHANGED_ELSEWHERE);

const ifMatch = (etag: string | undefined) =>
  etag === undefined ? undefined : { headers: { "If-Match": etag } };

function idsOf(reply: unknown): string[] {
  if (!Array.isArray(reply)) throw new TypeError("the task creation reply is not a list");
  return reply.map((created: { id?: unknown }) => String(created.id));
}

/**
 * Tasks. Every failure is logged and reaches the caller as a fixed sentence, except an edit of a
 * task that changed on another device since this window read it: edits carry the task's last
 * seen ETag, and that refusal reaches the caller as a StaleRecordError.
 */
export function createTaskService(
  client: ApiClient,
  completionEffects: () => TaskCompletionEffects | null = registeredTaskCompletionEffects,
) {
  const tags = createRecordTags();
  /** A read whose records' tags are kept for later edits. */
  const tagged = async <T>(read: () => Promise<T>): Promise<T> => {
    const at = tags.mark();
    const records = await read();
    tags.note(records, at);
    return records;
  };

  return {
    getTaskGroups: (): Promise<string[]> =>
      wrapFailure("Error fetching task groups:", "Failed to fetch task groups", async () =>
        validate(TaskGroups, (await client.get("/tasks/groups")).data),
      ),

    /** The new ids, one per element, in order. */
    createTasks: (tasks: NewTask[]): Promise<string[]> =>
      wrapFailure("Error creating tasks:", "Failed to create tasks", async () =>
        idsOf((await client.post("/tasks", { tasks })).data),
      ),

    getTasks: (): Promise<UnscheduledTask[]> =>
      wrapFailure("Error fetching tasks:", "Failed to fetch tasks", async () =>
        validate(UnscheduledTaskList, await tagged(async () => (await client.get("/tasks")).data)),
      ),

    getTasksWithSchedules: (pendingOnly = false): Promise<Task[]> =>
      wrapFailure(
        "Error fetching tasks with schedules:",
        "Failed to fetch tasks with schedules",
        async () =>
          validate(
            TaskList,
            await tagged(
              async () =>
                (await client.get(`/tasks/schedules${pendingOnly ? "?pendingOnly=true" : ""}`))
                  .data,
            ),
          ),
      ),

    updateTaskStatus(id: string, status: TaskStatus): Promise<TaskStatusResult> {
      // The cue plays at once, whatever becomes of the request.
      if (status === "Completed") announceTaskCompleted(completionEffects());
      return wrapFailure(
        "Error updating task status:",
        "Failed to update task status",
        async () => {
          const body = validate(TaskStatusChange, { status });
          const reply = await tags.write(
            id,
            async (etag) => (await client.patch(taskPath(id), body, ifMatch(etag))).data,
          );
          return validate(TaskStatusResult, reply);
        },
        staleTask,
      );
    },

    deleteTask: (id: string): Promise<void> =>
      wrapFailure("Error deleting task:", "Failed to delete task", async () => {
        await client.delete(taskPath(id));
      }),

    updateTask: (id: string, changes: TaskChanges): Promise<unknown> =>
      wrapFailure(
        "Error updating task:",
        "Failed to update task",
        () =>
          tags.write(
            id,
            async (etag) => (await client.put(taskPath(id), changes, ifMatch(etag))).data,
          ),
        staleTask,
      ),

    updateTasksBatch: (updates: Array<{ id: string } & TaskChanges>): Promise<unknown> =>
      wrapFailure("Error updating task batch:", "Failed to update tasks", () =>
        tagged(async () => (await client.post("/tasks/batch/update", { updates })).data),
      ),

    deleteTasksBatch: (ids: string[]): Promise<void> =>
      wrapFailure("Error deleting task batch:", "Failed to delete tasks", async () => {
        await client.post("/tasks/batch/delete", { ids });
      }),
  };
}

export type TaskService = ReturnType<typeof createTaskService>;

export const TaskService: TaskService = createTaskService(apiClient);
