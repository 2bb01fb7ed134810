import { CalendarService } from "@/api/services/calendar-service";
import { CategoryService } from "@/api/services/category-service";
import { ConversationService } from "@/api/services/conversation-service";
import { RoutineService } from "@/api/services/routine-service";
import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";
import { UserService } from "@/api/services/user-service";
import { invoke } from "@/platform";
import { EventService } from "../events/event-service";
import { TaskWindowService } from "../events/task-window-service";
import { audioService } from "../sound/audio-service";
import { notificationService } from "../sound/notification-service";

/**
 * Everything the screens reach beyond the window: the backend, the other window, the clock,
 * storage and the cues. Components take it from `useServices`; tests hand in their own through
 * the same provider.
 */
export interface Services {
  tasks: TaskService;
  schedules: ScheduleService;
  categories: CategoryService;
  calendar: CalendarService;
  conversations: ConversationService;
  routines: RoutineService;
  user: UserService;
  events: EventService;
  taskWindow: TaskWindowService;
  /** Opens a page in the person's browser (Google's consent page). */
  openUrl(url: string): Promise<void>;
  now(): Date;
  storage(): Storage;
  playTimerEnded(): unknown;
  notify(title: string, body: string): unknown;
}

/** The running app's services. */
export const appServices: Services = {
  tasks: TaskService,
  schedules: ScheduleService,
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
