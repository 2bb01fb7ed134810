import { z } from "zod";
import { timestamp, uuid } from "./rules";

/** A slot on the calendar, tied to a task or standing alone. */
export const Schedule = z.object({
  id: z.string(),
  userId: z.string(),
  /** Null for a standalone calendar event. */
  taskId: z.string().nullable(),
  title: z.string().nullable(),
  type: z.string().nullable(),
  categoryId: z.string().nullish(),
  category: z.object({ id: z.string(), name: z.string(), color: z.string().nullish() }).nullish(),
  /** A cancelled slot stays visible, struck through. */
  isCanceled: z.boolean().default(false),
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
  taskIds: z.array(uuid).min(1, "At least one task ID is required"),
  userPreferences: z.string().optional(),
  /** Asks the backend to cancel the overdue slots of these tasks. */
  cancelOverdueSchedules: z.boolean().optional(),
  /** The moment from which the tasks are placed. */
  startingDate: timestamp.optional(),
});
export type DailyScheduleRequest = z.infer<typeof DailyScheduleRequest>;
