import { newPlaceholderId } from "@/api/records/placeholder-id";
import { CategoryService } from "@/api/services/category-service";
import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";
import type { CalendarDataOperations } from "../store/planner-store";

/** The backend calls that planner changes make; tests pass failing or recording ones. */
export interface OperationServices {
  tasks: Pick<TaskService, "createTasks" | "updateTask" | "updateTaskStatus" | "deleteTask">;
  schedules: Pick<ScheduleService, "createSchedule" | "updateScheduleDates" | "deleteSchedule">;
  categories: Pick<CategoryService, "renameCategory" | "setCategoryColor" | "setDefault">;
}

export const defaultOperationServices: OperationServices = {
  tasks: TaskService,
  schedules: ScheduleService,
  categories: CategoryService,
};

/**
 * What every planner change needs: the store's local patches and reloads, the backend, the
 * error notice, the clock and the maker of placeholder ids.
 */
export interface OperationDeps {
  store: CalendarDataOperations;
  services: OperationServices;
  showError(message: string): void;
  now(): Date;
  newId(): string;
  /** The signed-in user's id, or "" while the profile is unknown. */
  userId: string;
}

export function createOperationDeps(
  store: CalendarDataOperations,
  showError: (message: string) => void,
  userId: string,
  overrides: Partial<OperationDeps> = {},
): OperationDeps {
  return {
    store,
    services: defaultOperationServices,
    showError,
    now: () => new Date(),
    newId: newPlaceholderId,
    userId,
    ...overrides,
  };
}
