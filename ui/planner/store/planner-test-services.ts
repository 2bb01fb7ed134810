import type { ApiClient } from "@/api/client/create-api-client";
import { createCalendarService } from "@/api/services/calendar-service";
import { createCategoryService } from "@/api/services/category-service";
import { createConversationService } from "@/api/services/conversation-service";
import { createRoutineService } from "@/api/services/routine-service";
import { createScheduleService } from "@/api/services/schedule-service";
import { createSeriesService } from "@/api/services/series-service";
import { createTaskService } from "@/api/services/task-service";
import { createUserService } from "@/api/services/user-service";
import { appServices } from "@/foundation/services/app-services";
import type { Services } from "@/foundation/services/services";

/**
 * The app's services with every backend call on a test client; "opening" the consent page
 * follows it like a browser.
 */
export function plannerServicesFor(client: ApiClient): Services {
  return {
    ...appServices,
    tasks: createTaskService(client, () => null),
    schedules: createScheduleService(client),
    series: createSeriesService(client),
    categories: createCategoryService(client),
    calendar: createCalendarService(client),
    conversations: createConversationService(client),
    routines: createRoutineService(client),
    user: createUserService(client),
    openUrl: async (url) => {
      await (await fetch(url)).text();
    },
  };
}

/** Counts the calls of every load and lets a test make the next calls of one of them fail. */
export function countingServices(real: Services) {
  const calls = { tasks: 0, schedules: 0, categories: 0, status: 0, events: 0 };
  const failNext = { tasks: 0, schedules: 0, categories: 0, status: 0, events: 0 };
  const counted =
    <A extends unknown[], T>(key: keyof typeof calls, call: (...args: A) => Promise<T>) =>
    (...args: A): Promise<T> => {
      calls[key]++;
      if (failNext[key] > 0) {
        failNext[key]--;
        return Promise.reject(new Error(`${key} refused on purpose`));
      }
      return call(...args);
    };
  const services: Services = {
    ...real,
    tasks: {
      ...real.tasks,
      getTasksWithSchedules: counted("tasks", real.tasks.getTasksWithSchedules),
    },
    schedules: {
      ...real.schedules,
      getSchedules: counted("schedules", real.schedules.getSchedules),
    },
    categories: {
      ...real.categories,
      listCategories: counted("categories", real.categories.listCategories),
    },
    calendar: {
      ...real.calendar,
      getConnectionStatus: counted("status", real.calendar.getConnectionStatus),
      getGoogleEvents: counted("events", real.calendar.getGoogleEvents),
    },
  };
  return { services, calls, failNext };
}
