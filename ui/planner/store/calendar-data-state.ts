import type { Category } from "@/api/records/category-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Series } from "@/api/records/series-records";
import type { Task } from "@/api/records/task-records";
import type { CalendarItem } from "./calendar-item";

/** The planner's one in-memory copy of the user's data, read by every view. */
export interface CalendarDataState {
  tasks: Task[];
  schedulesWithoutTasks: Schedule[];
  categories: Category[];
  /** The repeating series the listed tasks belong to; loaded when a task names an unknown one. */
  series: Series[];
  isLoadingTasks: boolean;
  isLoadingSchedules: boolean;
  /** True once the first task load has ended, whether it succeeded or failed. */
  hasLoadedTasks: boolean;
  tasksError: string | null;
  schedulesError: string | null;
  googleConnected: boolean;
  googleEvents: CalendarItem[];
  isLoadingGoogle: boolean;
  /** True once there is nothing more to wait for from Google. */
  hasLoadedGoogle: boolean;
  googleError: string | null;
}

export const initialCalendarDataState: CalendarDataState = {
  tasks: [],
  schedulesWithoutTasks: [],
  categories: [],
  series: [],
  isLoadingTasks: false,
  isLoadingSchedules: false,
  hasLoadedTasks: false,
  tasksError: null,
  schedulesError: null,
  googleConnected: false,
  googleEvents: [],
  isLoadingGoogle: false,
  hasLoadedGoogle: false,
  googleError: null,
};
