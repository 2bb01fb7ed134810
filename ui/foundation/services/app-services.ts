import { CalendarService } from "@/api/services/calendar-service";
import { CategoryService } from "@/api/services/category-service";
import { ConversationService } from "@/api/services/conversation-service";
import { RoutineService } from "@/api/services/routine-service";
import { ScheduleService } from "@/api/services/schedule-service";
import { SeriesService } from "@/api/services/series-service";
import { TaskService } from "@/api/services/task-service";
import { UserService } from "@/api/services/user-service";
import { invoke } from "@/platform";
import { EventService } from "../events/event-service";
import { TaskWindowService } from "../events/task-window-service";
import { audioService } from "../sound/audio-service";
import { notificationService } from "../sound/notification-service";
import type { Services } from "./services";

/** The main window's services: the real backend, host, clock, storage and cues. */
export const appServices: Services = {
  tasks: TaskService,
  schedules: ScheduleService,
  series: SeriesService,
  categories: CategoryService,
  calendar: CalendarService,
  conversations: ConversationService,
  routines: RoutineService,
  user: UserService,
  events: EventService,
  taskWindow: TaskWindowService,
  openUrl: async (url) => {
    await invoke("open_url", { url });
  },
  now: () => new Date(),
  storage: () => window.localStorage,
  playTimerEnded: () => audioService.playTimerEnded(),
  notify: (title, body) => notificationService.notify(title, body),
};
