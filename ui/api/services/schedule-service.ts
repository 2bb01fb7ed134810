import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { wrapFailure } from "../client/error-styles";
import {
  DailyScheduleRequest,
  Schedule,
  ScheduleList,
  type NewSchedule,
  type ScheduleDates,
} from "../records/schedule-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

const schedulePath = (id: string) => `/schedules/${segment(id)}`;

/** Keeps only the fields that hold a non-empty text. */
function nonEmpty<T extends object>(fields: T): Partial<T> {
  return Object.fromEntries(
    Object.entries(fields).filter(
      ([, value]) => value !== undefined && value !== null && value !== "",
    ),
  ) as Partial<T>;
}

/** Slots on the calendar and the backend's day planner. Failures become fixed sentences. */
export function createScheduleService(client: ApiClient) {
  return {
    /** Asks the backend's planner to place these tasks; answers the slots it created. */
    createDailySchedules: (
      taskIds: string[],
      userPreferences?: string,
      cancelOverdueSchedules?: boolean,
      startingDate?: string,
    ): Promise<Schedule[]> =>
      wrapFailure(
        "Error creating daily schedules:",
        "Failed to create daily schedules",
        async () => {
          const body = validate(DailyScheduleRequest, {
            taskIds,
            userPreferences,
            cancelOverdueSchedules,
            startingDate,
          });
          return validate(ScheduleList, (await client.post("/schedules/agents/invoke", body)).data);
        },
      ),

    getSchedules: (): Promise<Schedule[]> =>
      wrapFailure("Error fetching schedules:", "Failed to fetch schedules", async () =>
        validate(ScheduleList, (await client.get("/schedules")).data),
      ),

    updateScheduleDates: (id: string, dates: ScheduleDates): Promise<void> =>
      wrapFailure("Error updating schedule dates:", "Failed to update schedule dates", async () => {
        await client.put(schedulePath(id), nonEmpty(dates));
      }),

    deleteSchedule: (id: string): Promise<void> =>
      wrapFailure("Error deleting schedule:", "Failed to delete schedule", async () => {
        await client.delete(schedulePath(id));
      }),

    updateSchedulesBatch: (updates: Array<{ id: string } & ScheduleDates>): Promise<Schedule[]> =>
      wrapFailure("Error updating schedule batch:", "Failed to update schedules", async () =>
        validate(ScheduleList, (await client.post("/schedules/batch/update", { updates })).data),
      ),

    deleteSchedulesBatch: (ids: string[]): Promise<void> =>
      wrapFailure("Error deleting schedule batch:", "Failed to delete schedules", async () => {
        await client.post("/schedules/batch/delete", { ids });
      }),

    createSchedulesBatch: (schedules: NewSchedule[]): Promise<Schedule[]> =>
      wrapFailure("Error creating schedule batch:", "Failed to create schedules", async () =>
        validate(ScheduleList, (await client.post("/schedules/batch", { schedules })).data),
      ),

    createSchedule: ({ startTime, endTime, ...optional }: NewSchedule): Promise<Schedule> =>
      wrapFailure("Error creating schedule:", "Failed to create schedule", async () => {
        const body = { startTime, endTime, ...nonEmpty(optional) };
        return validate(Schedule, (await client.post("/schedules", body)).data);
      }),
  };
}

export type ScheduleService = ReturnType<typeof createScheduleService>;

export const ScheduleService: ScheduleService = createScheduleService(apiClient);
