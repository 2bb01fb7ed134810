import { z } from "zod";
import { timestamp, uuid } from "./rules";

/** "InProgress" shows on the calendar like "ToDo". */
export const TaskStatus = z.enum(["ToDo", "InProgress", "Completed"]);
export type TaskStatus = z.infer<typeof TaskStatus>;

/** A quick task is a short one. */
export const TaskType = z.enum(["standard", "quick"]);
export type TaskType = z.infer<typeof TaskType>;

/** A task's slot on the calendar, as embedded in the task. */
export interface TaskSchedule {
  id: string;
  startDate: string;
  endDate: string;
  categoryId: string | null;
  createdAt: string;
  updatedAt: string;
}

/** A to-do item as the task endpoints list it; kept exactly as received. */
export interface Task {
  id: string;
  userId: string;
  title: string;
  /** Name of the task's category. */
  group: string;
  categoryId: string | null;
  category?: { color?: string | null; [field: string]: unknown };
  type: TaskType;
  /** Planned duration in minutes. */
  estimate?: number | null;
  status: TaskStatus;
  comment: string | null;
  conclusionDate: string | null;
  completed?: boolean;
  createdAt: string;
  updatedAt: string;
  schedule: TaskSchedule | null;
  [field: string]: unknown;
}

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
  estimate: z.number().optional(),
  status: TaskStatus,
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type TaskStatusResult = z.infer<typeof TaskStatusResult>;

export const TaskGroups = z.array(z.string());
