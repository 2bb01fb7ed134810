import type { TaskStatus } from "@/api/records/task-records";

/** The names on the shared bus, and what each one carries. Timestamps are UTC ISO texts. */
export interface EventPayloads {
  "task-completed": { taskId: string; taskTitle: string; status: "Completed"; completedAt: string };
  "task-status-changed": {
    taskId: string;
    taskTitle: string;
    status: TaskStatus;
    changedAt: string;
  };
  "task-window-closed": { reason: string; timestamp: string };
  "schedule-updated": {
    taskId: string;
    scheduleId: string;
    startDate: string;
    endDate: string;
    updatedAt: string;
  };
  "tour-task-window": { taskIds: string[] };
  "tour-cleanup": { taskIds: string[] };
  "active-task-changed": Record<string, never>;
}

export type EventName = keyof EventPayloads;
