import { ApiError } from "@/api/client/api-error";
import type { Category } from "@/api/records/category-records";
import { GOOGLE_REAUTH_REQUIRED, type GoogleEvent } from "@/api/records/calendar-records";
import type { Schedule } from "@/api/records/schedule-records";
import type { Task, TaskSchedule } from "@/api/records/task-records";
import type { Services } from "@/foundation/services/services";
import { GOOGLE_EVENT_COLOR, GOOGLE_EVENT_TYPE, type CalendarItem } from "./calendar-item";
import { initialCalendarDataState, type CalendarDataState } from "./calendar-data-state";

export const GOOGLE_POLL_INTERVAL_MS = 2000;
export const GOOGLE_POLL_ATTEMPTS = 30;
export const GOOGLE_REAUTH_MESSAGE = "Conexão com o Google Agenda expirou. Reconecte sua conta.";

type Range = { start: number | null; end: number | null };
type Marks = { tasks: boolean; schedules: boolean; categories: boolean; googleStatus: boolean };
const noMarks = (): Marks => ({
  tasks: false,
  schedules: false,
  categories: false,
  googleStatus: false,
});

const millis = (date: Date | undefined | null) => (date ? date.getTime() : null);
const messageOf = (error: unknown) =>
  error instanceof Error && error.message !== "" ? error.message : undefined;

export function toGoogleItem(event: GoogleEvent): CalendarItem {
  return {
    id: event.id,
    title: event.title,
    start: new Date(event.startDate),
    end: new Date(event.endDate),
    type: GOOGLE_EVENT_TYPE,
    color: GOOGLE_EVENT_COLOR,
    status: "Completed",
    isGoogleEvent: true,
  };
}

/**
 * The planner store: state, local patches and loads, independent of React so that the provider
 * only wires it in. Loads never raise; their failures become state and console lines.
 */
export function createPlannerStore(
  services: Pick<
    Services,
    "tasks" | "schedules" | "categories" | "calendar" | "series" | "openUrl"
  >,
) {
  let state: CalendarDataState = initialCalendarDataState;
  let marks = noMarks();
  let lastGoogleRange: Range | null = null;
  // Bumped when the user signs out, so that answers to an earlier user's requests are dropped.
  let generation = 0;
  const listeners = new Set<() => void>();

  const set = (changes: Partial<CalendarDataState>) => {
    state = { ...state, ...changes };
    for (const listener of listeners) listener();
  };
  const update = (change: (current: CalendarDataState) => Partial<CalendarDataState>) =>
    set(change(state));

  const mapTasks = (id: string, change: (task: Task) => Task) =>
    update((s) => ({ tasks: s.tasks.map((task) => (task.id === id ? change(task) : task)) }));
  const mapSchedules = (id: string, change: (schedule: Schedule) => Schedule) =>
    update((s) => ({
      schedulesWithoutTasks: s.schedulesWithoutTasks.map((item) =>
        item.id === id ? change(item) : item,
      ),
    }));

  /** Runs `load`, applying its outcome only while the same user is signed in. */
  async function guarded<T>(
    load: () => Promise<T>,
    onSuccess: (value: T) => void,
    onFailure: (error: unknown) => void,
    always: () => void = () => {},
  ): Promise<void> {
    const started = generation;
    try {
      const value = await load();
      if (started === generation) onSuccess(value);
    } catch (error) {
      if (started === generation) onFailure(error);
    } finally {
      if (started === generation) always();
    }
  }

  const operations = {
    applyTaskPatch: (id: string, patch: Partial<Task>) =>
      mapTasks(id, (task) => ({ ...task, ...patch })),
    addTaskLocal: (task: Task) => update((s) => ({ tasks: [task, ...s.tasks] })),
    removeTaskLocal: (id: string) =>
      update((s) => ({ tasks: s.tasks.filter((task) => task.id !== id) })),
    replaceTaskId: (oldId: string, newId: string) =>
      mapTasks(oldId, (task) => ({
        ...task,
        id: newId,
        schedule: task.schedule ? { ...task.schedule } : null,
      })),
    applyScheduleOnTask: (id: string, schedule: TaskSchedule | null) =>
      mapTasks(id, (task) => ({ ...task, schedule })),
    addStandaloneSchedule: (schedule: Schedule) =>
      update((s) => ({ schedulesWithoutTasks: [...s.schedulesWithoutTasks, schedule] })),
    applyStandaloneSchedulePatch: (id: string, patch: Partial<Schedule>) =>
      mapSchedules(id, (schedule) => ({ ...schedule, ...patch })),
    removeStandaloneSchedule: (id: string) =>
      update((s) => ({
        schedulesWithoutTasks: s.schedulesWithoutTasks.filter((item) => item.id !== id),
      })),
    applyCategoryPatch: (id: string, patch: Partial<Category>) =>
      update((s) => ({
        categories: s.categories.map((item) => (item.id === id ? { ...item, ...patch } : item)),
      })),
    applyDefaultCategory: (id: string | null) =>
      update((s) => ({
        categories: s.categories.map((item) => ({ ...item, isDefault: item.id === id })),
      })),
    setTasks: (tasks: Task[]) => set({ tasks }),
    setSchedulesWithoutTasks: (schedulesWithoutTasks: Schedule[]) => set({ schedulesWithoutTasks }),
    setGoogleConnected: (googleConnected: boolean) => set({ googleConnected }),
    setGoogleEvents: (googleEvents: CalendarItem[]) => set({ googleEvents }),

    refetchTasks(): Promise<void> {
      set({ isLoadingTasks: true, tasksError: null });
      return guarded(
        () => services.tasks.getTasksWithSchedules(),
        (tasks) => {
          marks.tasks = true;
          set({ tasks });
          // A series made elsewhere (by Nivo, on another device) is read once its tasks arrive.
          const known = new Set(state.series.map((series) => series.id));
          if (tasks.some((task) => task.seriesId && !known.has(task.seriesId))) {
            void operations.refetchSeries();
          }
        },
        (error) => {
          console.error("Error fetching tasks with schedules:", error);
          set({ tasksError: messageOf(error) ?? "Failed to fetch tasks" });
        },
        () => set({ isLoadingTasks: false, hasLoadedTasks: true }),
      );
    },

    refetchSchedulesWithoutTasks(): Promise<void> {
      set({ isLoadingSchedules: true, schedulesError: null });
      return guarded(
        () => services.schedules.getSchedules(),
        (schedules) => {
          marks.schedules = true;
          set({ schedulesWithoutTasks: schedules.filter((schedule) => !schedule.taskId) });
        },
        (error) => {
          console.error("Error fetching schedules:", error);
          set({ schedulesError: messageOf(error) ?? "Failed to fetch schedules" });
        },
        () => set({ isLoadingSchedules: false }),
      );
    },

    refetchSeries(): Promise<void> {
      return guarded(
        () => services.series.list(),
        (series) => set({ series }),
        (error) => console.error("Error fetching series:", error),
      );
    },

    refetchCategories(): Promise<void> {
      return guarded(
        () => services.categories.listCategories(),
        (categories) => {
          marks.categories = true;
          set({ categories });
        },
        (error) => console.error("Error fetching categories:", error),
      );
    },

    checkGoogleConnectionStatus(): Promise<void> {
      let live = false;
      return guarded(
        () => services.calendar.getConnectionStatus(),
        (status) => {
          live = status.isConnected === true;
          marks.googleStatus = true;
          set({ googleConnected: live });
        },
        (error) => console.error("Error checking Google Calendar connection:", error),
        () => {
          if (!live) set({ hasLoadedGoogle: true });
        },
      );
    },

    /**
     * Events of a range; the range already held is not asked again unless `fresh` (the shown
     * calendars changed, so the held events are stale though the range is not).
     */
    async fetchGoogleEvents(
      startDate?: Date | null,
      endDate?: Date | null,
      { fresh = false }: { fresh?: boolean } = {},
    ): Promise<void> {
      const range: Range = { start: millis(startDate), end: millis(endDate) };
      const sameRange =
        lastGoogleRange !== null &&
        lastGoogleRange.start === range.start &&
        lastGoogleRange.end === range.end;
      if (!fresh && sameRange && state.googleEvents.length > 0) return;
      set({ isLoadingGoogle: true, googleError: null });
      await guarded(
        () => services.calendar.getGoogleEvents(startDate?.toISOString(), endDate?.toISOString()),
        (events) => {
          lastGoogleRange = range;
          set({ googleEvents: events.map(toGoogleItem) });
        },
        (error) => {
          console.error("Error fetching Google Calendar events:", error);
          if (
            error instanceof ApiError &&
            error.status === 403 &&
            error.code === GOOGLE_REAUTH_REQUIRED
          ) {
            lastGoogleRange = null;
            set({ googleConnected: false, googleEvents: [], googleError: GOOGLE_REAUTH_MESSAGE });
          } else {
            set({ googleError: "Failed to fetch Google Calendar events" });
          }
        },
        () => set({ isLoadingGoogle: false, hasLoadedGoogle: true }),
      );
    },

    async connectGoogle(): Promise<void> {
      const started = generation;
      try {
        console.log("Connecting to Google Calendar...");
        const { authUrl } = await services.calendar.connectGoogle();
        console.log("Got auth URL:", authUrl);
        await services.openUrl(authUrl);
        console.log("Opened auth URL in browser. Starting polling for connection status...");
      } catch (error) {
        if (started !== generation) return;
        console.error("Error connecting Google Calendar:", error);
        set({ googleError: "Failed to connect Google Calendar" });
        return;
      }
      // A sign-out while the browser opened: the link flow belonged to the previous user.
      if (started === generation) pollConnection();
    },

    async disconnectGoogle(): Promise<void> {
      try {
        await services.calendar.disconnectGoogle();
      } catch (error) {
        console.error("Error disconnecting Google Calendar:", error);
        set({ googleError: "Failed to disconnect Google Calendar" });
        return;
      }
      lastGoogleRange = null;
      set({ googleConnected: false, googleEvents: [] });
    },

    async ensureLoaded(): Promise<void> {
      const loads: Promise<void>[] = [];
      if (!marks.tasks) loads.push(operations.refetchTasks());
      if (!marks.schedules) loads.push(operations.refetchSchedulesWithoutTasks());
      if (!marks.categories) loads.push(operations.refetchCategories());
      if (!marks.googleStatus) loads.push(operations.checkGoogleConnectionStatus());
      await Promise.all(loads);
    },
  };

  // Ticks do not wait for each other: a slow status answer does not delay the next attempt. The
  // poll belongs to the user who started it: after a sign-out it asks nothing more and drops the
  // answers still on their way.
  function pollConnection() {
    const started = generation;
    let attempts = 0;
    let stopped = false;
    const stop = () => {
      stopped = true;
      clearInterval(timer);
    };
    const timer = setInterval(() => {
      if (started !== generation) stop();
      if (stopped) return;
      const attempt = ++attempts;
      const last = attempt >= GOOGLE_POLL_ATTEMPTS;
      if (last) clearInterval(timer);
      console.log(`Polling attempt ${attempt}/${GOOGLE_POLL_ATTEMPTS}...`);
      services.calendar.getConnectionStatus().then(
        (status) => {
          if (started !== generation || stopped) return;
          if (status.isConnected) {
            console.log("✅ Google Calendar connected successfully!");
            set({ googleConnected: true });
            stop();
          } else if (last) {
            console.log("⏱️ Polling timeout: Connection not detected within 1 minute");
          }
        },
        (error: unknown) => {
          if (started === generation) console.error("Error during polling:", error);
        },
      );
    }, GOOGLE_POLL_INTERVAL_MS);
  }

  return {
    operations,
    getState: () => state,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** Forgets everything, for when nobody is signed in; answers still on their way are dropped. */
    reset() {
      generation++;
      marks = noMarks();
      lastGoogleRange = null;
      set(initialCalendarDataState);
    },
  };
}

export type PlannerStore = ReturnType<typeof createPlannerStore>;
export type CalendarDataOperations = PlannerStore["operations"];
