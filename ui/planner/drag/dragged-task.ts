import type { Task } from "@/api/records/task-records";

/** The drag data type under which a dragged task's id travels. */
export const TASK_DRAG_TYPE = "application/x-velmirano-task";

/** The task being dragged between the task panel, the day-part list and the calendar grid. */
export interface DraggedTask {
  id: string;
  title: string;
  categoryId: string | null;
  /** Category name. */
  group: string;
  estimateMinutes: number;
  scheduleId: string | null;
  /** The current slot's length, or null when unscheduled. */
  scheduleDurationMs: number | null;
}

/** Where a dragged task would land: the target day at 00:00 and the slot. */
export interface DragPreview {
  date: Date;
  start: Date;
  end: Date;
}

export function draggedTaskFrom(task: Task): DraggedTask {
  const schedule = task.schedule;
  return {
    id: task.id,
    title: task.title,
    categoryId: task.categoryId ?? null,
    group: task.group,
    estimateMinutes: task.estimate ? task.estimate : task.type === "quick" ? 5 : 30,
    scheduleId: schedule ? schedule.id : null,
    scheduleDurationMs: schedule
      ? new Date(schedule.endDate).getTime() - new Date(schedule.startDate).getTime()
      : null,
  };
}
