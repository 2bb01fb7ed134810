import type { ActiveTaskData } from "@/foundation/events/active-task-data";
import { MINUTE_MS } from "./remaining-minutes";

/** The same record with a fresh countdown of `minutes` from `now`; the task's slot is untouched. */
export function extendedRecord(record: ActiveTaskData, minutes: number, now: Date): ActiveTaskData {
  return {
    ...record,
    start_time: now.toISOString(),
    end_time: new Date(now.getTime() + minutes * MINUTE_MS).toISOString(),
    total_duration: minutes,
  };
}

/** The extensions offered once the time has run out, in minutes. */
export const EXTRA_MINUTES = [5, 15, 30] as const;
