import { useEffect, useRef } from "react";
import { removeActiveTaskData, writeActiveTaskData } from "./active-task-data";
import { EventService } from "./event-service";
import { TaskWindowService } from "./task-window-service";

/** The calendar item that is current now, as the active-event tracker publishes it. */
export interface ActiveEvent {
  id: string;
  title: string;
  start: Date;
  end: Date;
  type: string;
  /** Whole minutes left. */
  timeRemaining: number;
  /** Whole percent of the slot elapsed. */
  progress: number;
}

export interface ActiveTaskSyncDeps {
  isTaskWindowOpen(): Promise<boolean>;
  emitActiveTaskChanged(): Promise<void>;
  storage?: () => Storage;
}

const defaultDeps: ActiveTaskSyncDeps = {
  isTaskWindowOpen: () => TaskWindowService.isTaskWindowOpen(),
  emitActiveTaskChanged: () => EventService.emitActiveTaskChanged(),
};

/**
 * Keeps the focus window's record in step with the tracker while the focus window is open: each
 * new value rewrites it (and tells the focus window), none removes it.
 */
export function useActiveTaskSync(
  activeEvent: ActiveEvent | null,
  deps: ActiveTaskSyncDeps = defaultDeps,
): void {
  // Only the newest value may write: an older answer to "is the window open?" is dropped.
  const latest = useRef(0);

  useEffect(() => {
    const turn = ++latest.current;
    const store = deps.storage?.() ?? window.localStorage;
    void (async () => {
      const open = await deps.isTaskWindowOpen();
      if (!open || turn !== latest.current) return;
      if (activeEvent === null) {
        try {
          removeActiveTaskData(store);
        } catch (error) {
          console.error("Error hiding task window:", error);
        }
        return;
      }
      const { start, end } = activeEvent;
      writeActiveTaskData(
        {
          id: activeEvent.id,
          title: activeEvent.title,
          time_remaining: activeEvent.timeRemaining,
          progress: activeEvent.progress,
          event_type: activeEvent.type,
          start_time: start.toISOString(),
          end_time: end.toISOString(),
          total_duration: Math.round((end.getTime() - start.getTime()) / 60_000),
        },
        store,
      );
      await deps.emitActiveTaskChanged();
    })().catch((error: unknown) => console.error("Error syncing active task:", error));
  }, [activeEvent, deps]);
}
