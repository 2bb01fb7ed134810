import { z } from "zod/mini";
import { timestamp, uuid } from "./rules";

/** "InProgress" shows on the calendar like "ToDo". */
export const TaskStatus = z.enum(["ToDo", "InProgress", "Completed"]);
export type TaskStatus = z.infer<typeof TaskStatus>;

/** A quick task is a short one. */
export const TaskType = z.enum(["standard", "quick"]);
export type TaskType = z.infer<typeof TaskType>;

/** A task's slot on the calendar, as embedded in the task. */
export const TaskSchedule = z.object({
  id: z.string(),
  startDate: timestamp,
  endDate: timestamp,
  categoryId: z.nullable(z.string()),
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type TaskSchedule = z.infer<typeof TaskSchedule>;

const taskFields = {
  id: z.string(),
  userId: z.string(),
  title: z.string(),
  /** Name of the task's category. */
  group: z.string(),
  categoryId: z.nullable(z.string()),
  category: z.optional(z.looseObject({ color: z.nullish(z.string()) })),
  type: TaskType,
  /** Planned duration in minutes. */
  estimate: z.nullish(z.number()),
  status: TaskStatus,
  comment: z.nullable(z.string()),
  conclusionDate: z.nullable(timestamp),
  completed: z.optional(z.boolean()),
  createdAt: timestamp,
  updatedAt: timestamp,
  /** The repeating series this task is an occurrence of; null (or absent) for a task of its own. */
  seriesId: z.nullish(z.string()),
  /** The occurrence's local date ("YYYY-MM-DD") within its series. */
  occurrenceDate: z.nullish(z.string()),
  /** The task's ETag, sent back as If-Match when the task is edited. */
  etag: z.optional(z.string()),
};

/**
 * A to-do item as the task endpoints list it. Checked like every record, but fields it does not
 * declare are kept: screens and the focus window hand tasks back to the backend as received.
 */
export const Task = z.looseObject({ ...taskFields, schedule: z.nullable(TaskSchedule) });
export type Task = z.infer<typeof Task>;
export const TaskList = z.array(Task);

/** The plain task list carries no `schedule` field at all. */
export const UnscheduledTask = z.looseObject(taskFields);
export type UnscheduledTask = z.infer<typeof UnscheduledTask>;
export const UnscheduledTaskList = z.array(UnscheduledTask);

export interface NewTask {
  title: string;
  group: string;
  type: TaskType;
  estimate: number;
  status: "ToDo";
}

export type TaskChanges = Partial<
  Pick<Task, "title" | "group" | "categoryId" | "estimate" | "type">
>;

export const TaskStatusChange = z.object({ status: TaskStatus });

export const TaskStatusResult = z.object({
  id: uuid,
  title: z.string(),
  group: z.string(),
  estimate: z.optional(z.number()),
  status: TaskStatus,
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type TaskStatusResult = z.infer<typeof TaskStatusResult>;

export const TaskGroups = z.array(z.string());
