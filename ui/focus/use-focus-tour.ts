import { useEffect, useSyncExternalStore } from "react";
import type { Services } from "@/foundation/services/services";
import { takeTourHandover } from "@/planner/tour/tour-storage";
import type { FocusTour, FocusTourPhase } from "./focus-tour";

/**
 * Joins the tour the planner hands over — by its event, or by the note it leaves for a window
 * that opened too late for the event — and ends it when this window goes away under it.
 */
export function useFocusTour(
  tour: FocusTour,
  deps: Pick<Services, "events" | "now" | "storage">,
): FocusTourPhase {
  useEffect(() => {
    const handOver = (taskIds: readonly string[]) =>
      tour.dispatch({ type: "handed-over", taskIds });
    const noted = takeTourHandover(deps.now(), deps.storage);
    if (noted) handOver(noted);

    let stop: (() => void) | null = null;
    let ended = false;
    deps.events
      .listenForTourTaskWindow((payload) => {
        takeTourHandover(deps.now(), deps.storage); // the note is answered too
        handOver(payload.taskIds);
      })
      .then(
        (unsubscribe) => (ended ? unsubscribe() : (stop = unsubscribe)),
        () => {}, // logged by the event service; the tour then stays in the planner's hands
      );

    const end = () => tour.dispatch({ type: "ended" });
    const onVisibility = () => {
      if (document.visibilityState === "hidden") end();
    };
    window.addEventListener("pagehide", end);
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      ended = true;
      stop?.();
      window.removeEventListener("pagehide", end);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [tour, deps]);
  return useSyncExternalStore(tour.subscribe, () => tour.getState().phase);
}
