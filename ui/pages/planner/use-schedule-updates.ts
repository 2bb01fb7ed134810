import { useEffect } from "react";
import { EventService } from "@/foundation/events/event-service";
import type { CalendarItem } from "@/planner/store/calendar-item";

/** A slot moved in the other window shows here at once; the store catches up on its next load. */
export function useScheduleUpdates(patchItem: (id: string, patch: Partial<CalendarItem>) => void) {
  useEffect(() => {
    let unsubscribe: (() => void) | null = null;
    let ended = false;
    EventService.listenForScheduleUpdated((payload) =>
      patchItem(payload.taskId, {
        start: new Date(payload.startDate),
        end: new Date(payload.endDate),
      }),
    ).then(
      (stop) => {
        if (ended) stop();
        else unsubscribe = stop;
      },
      (error: unknown) => console.error("Error setting up schedule update listener:", error),
    );
    return () => {
      ended = true;
      unsubscribe?.();
    };
  }, [patchItem]);
}
