import type { CalendarService } from "@/api/services/calendar-service";
import type { CategoryService } from "@/api/services/category-service";
import type { ConversationService } from "@/api/services/conversation-service";
import type { RoutineService } from "@/api/services/routine-service";
import type { ScheduleService } from "@/api/services/schedule-service";
import type { SeriesService } from "@/api/services/series-service";
import type { TaskService } from "@/api/services/task-service";
import type { UserService } from "@/api/services/user-service";
import type { EventService } from "../events/event-service";
import type { TaskWindowService } from "../events/task-window-service";

/**
 * Everything the screens reach beyond the window: the backend, the other window, the clock,
 * storage and the cues. Components take it from `useServices`; tests hand in their own through
 * the same provider.
 */
export interface Services {
  tasks: TaskService;
  schedules: ScheduleService;
  series: SeriesService;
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
