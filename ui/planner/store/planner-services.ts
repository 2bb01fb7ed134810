import { CalendarService } from "@/api/services/calendar-service";
import { CategoryService } from "@/api/services/category-service";
import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";
import { invoke } from "@/platform";

/** The backend calls and the browser opener the planner store uses; tests pass their own. */
export interface PlannerServices {
  tasks: Pick<typeof TaskService, "getTasksWithSchedules">;
  schedules: Pick<typeof ScheduleService, "getSchedules">;
  categories: Pick<typeof CategoryService, "listCategories">;
  calendar: Pick<
    typeof CalendarService,
    "getConnectionStatus" | "getGoogleEvents" | "connectGoogle" | "disconnectGoogle"
  >;
  openUrl(url: string): Promise<void>;
}

export const defaultPlannerServices: PlannerServices = {
  tasks: TaskService,
  schedules: ScheduleService,
  categories: CategoryService,
  calendar: CalendarService,
  openUrl: async (url) => {
    await invoke("open_url", { url });
  },
};
