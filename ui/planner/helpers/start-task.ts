import type { Task } from "@/api/records/task-records";
import { writeActiveTaskData, type ActiveTaskData } from "@/foundation/events/active-task-data";
import { EventService } from "@/foundation/events/event-service";
import { TaskWindowService } from "@/foundation/events/task-window-service";
import type { CalendarItem } from "../store/calendar-item";

const MINUTE_MS = 60_000;
const DEFAULT_MINUTES = 15;

export interface StartTaskDeps {
  now?: Date;
  storage?: Storage;
  events?: Pick<typeof EventService, "emitActiveTaskChanged">;
  taskWindow?: Pick<typeof TaskWindowService, "openTaskWindow">;
}

/** The focus window's record for `item` at `now`: its scheduled slot if it runs now, else its estimate. */
export function activeTaskDataFor(
  item: CalendarItem,
  tasks: readonly Task[],
  now: Date,
): ActiveTaskData {
  const task = tasks.find((candidate) => candidate.id === item.id);
  const nowMs = now.getTime();
  const start = item.start.getTime();
  const end = item.end.getTime();
  let minutes: number;
  let endTime: Date;
  let total: number;
  if (task?.schedule && nowMs >= start && nowMs <= end) {
    minutes = Math.max(0, Math.ceil((end - nowMs) / MINUTE_MS));
    endTime = item.end;
    total = Math.ceil((end - start) / MINUTE_MS);
  } else {
    const estimate = task?.estimate ? task.estimate : DEFAULT_MINUTES;
    minutes = estimate;
    endTime = new Date(nowMs + estimate * MINUTE_MS);
    total = estimate;
  }
  return {
    id: item.id,
    title: item.title,
    time_remaining: minutes,
    progress: 0,
    event_type: item.type || "Geral",
    category_id: item.categoryId ?? null,
    category_color: item.categoryColor ?? null,
    start_time: now.toISOString(),
    end_time: endTime.toISOString(),
    total_duration: total,
    status: "ToDo",
  };
}

/** Hands `item` to the focus window: stores the record, tells the other window, shows it. Never raises. */
export async function startTask(
  item: CalendarItem,
  tasks: readonly Task[],
  {
    now = new Date(),
    storage,
    events = EventService,
    taskWindow = TaskWindowService,
  }: StartTaskDeps = {},
): Promise<void> {
  try {
    const data = activeTaskDataFor(item, tasks, now);
    if (storage) writeActiveTaskData(data, storage);
    else writeActiveTaskData(data);
    await events.emitActiveTaskChanged();
    await taskWindow.openTaskWindow({
      taskTitle: data.title,
      timeRemaining: data.time_remaining,
      progress: 0,
      eventType: data.event_type,
    });
  } catch (error) {
    console.error("Error opening task window:", error);
  }
}
