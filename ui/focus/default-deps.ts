import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";
import { EventService } from "@/foundation/events/event-service";
import { TaskWindowService } from "@/foundation/events/task-window-service";
import { audioService } from "@/foundation/sound/audio-service";
import { notificationService } from "@/foundation/sound/notification-service";
import type { FocusWindowDeps } from "./focus-window-model";

/** The focus window in the running app: the real clock, storage, services and cues. */
export const defaultFocusWindowDeps: FocusWindowDeps = {
  now: () => new Date(),
  storage: () => window.localStorage,
  tasks: TaskService,
  schedules: ScheduleService,
  events: EventService,
  taskWindow: TaskWindowService,
  playTimerEnded: () => audioService.playTimerEnded(),
  notify: (title, body) => notificationService.notify(title, body),
};
