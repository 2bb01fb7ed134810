import { z } from "zod/mini";
import { timestamp, uuid } from "./rules";

/** A slot on the calendar, tied to a task or standing alone. */
export const Schedule = z.object({
  id: z.string(),
  userId: z.string(),
  /** Null for a standalone calendar event. */
  taskId: z.nullable(z.string()),
  title: z.nullable(z.string()),
  type: z.nullable(z.string()),
  categoryId: z.nullish(z.string()),
  category: z.nullish(z.object({ id: z.string(), name: z.string(), color: z.nullish(z.string()) })),
  /** A cancelled slot stays visible, struck through. */
  isCanceled: z._default(z.boolean(), false),
  startDate: timestamp,
  endDate: timestamp,
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type Schedule = z.infer<typeof Schedule>;

export const ScheduleList = z.array(Schedule);

/** Creation names its bounds `startTime`/`endTime`; every reply calls them `startDate`/`endDate`. */
export interface NewSchedule {
  startTime: string;
  endTime: string;
  taskId?: string;
  title?: string;
  type?: string;
}

export interface ScheduleDates {
  startDate?: string;
  endDate?: string;
}

export const DailyScheduleRequest = z.object({
  taskIds: z.array(uuid).check(z.minLength(1, "At least one task ID is required")),
  userPreferences: z.optional(z.string()),
  /** Asks the backend to cancel the overdue slots of these tasks. */
  cancelOverdueSchedules: z.optional(z.boolean()),
  /** The moment from which the tasks are placed. */
  startingDate: z.optional(timestamp),
});
export type DailyScheduleRequest = z.infer<typeof DailyScheduleRequest>;
