import { useCallback, useEffect, useReducer, useRef } from "react";
import { EventService } from "@/foundation/events/event-service";
import type { OperationDeps } from "../operations/operation-deps";
import { deleteTourTasks } from "../operations/tour-operations";
import {
  INITIAL_PLANNER_TOUR,
  itemsCreatedSince,
  plannerTourReducer,
  schedulingReachable,
  tourRunning,
  type TourItem,
} from "./planner-tour";
import {
  clearTourFlag,
  clearTourProgress,
  readTourFlag,
  readTourProgress,
  storeTourFlag,
  storeTourHandover,
  storeTourProgress,
  takeStaleTourHandover,
} from "./tour-storage";

const DRAFTS_POLL_MS = 200;
const MENU_POLL_MS = 150;
/** The drafts' slots arrive in several patches; the tour waits for them to stop changing. */
const SCHEDULE_SETTLE_MS = 400;
export const TOUR_TOAST_MS = 6000;

const ONBOARDING_MARK = "[data-onboarding-id]";

const present = (id: string) => document.querySelector(`[data-onboarding-id="${id}"]`) !== null;

/** Calls `found` every `ms` while `on`, as soon as an element marked `id` is in the page. */
function usePollFor(on: boolean, id: string, ms: number, found: () => void): void {
  const callback = useRef(found);
  useEffect(() => {
    callback.current = found;
  });
  useEffect(() => {
    if (!on) return;
    const timer = window.setInterval(() => {
      if (present(id)) callback.current();
    }, ms);
    return () => window.clearInterval(timer);
  }, [on, id, ms]);
}

export interface PlannerTourInputs {
  /** The signed-in user's id, or "" while unknown. */
  userId: string;
  /** The profile has an onboarding completion time. */
  onboarded: boolean;
  assistantOpen: boolean;
  openAssistant(): void;
  items: readonly TourItem[];
  taskCount: number;
  hasLoadedTasks: boolean;
  deps: OperationDeps;
}

/**
 * The planner's side of the guided tour: which step shows, what the assistant is handed, and the
 * clean-up once the focus window is done with it. A run is remembered on the device as it goes,
 * so a planner reloaded mid-tour finishes it and deletes what it had created instead of starting over.
 */
export function usePlannerTour({
  userId,
  onboarded,
  assistantOpen,
  openAssistant,
  items,
  taskCount,
  hasLoadedTasks,
  deps,
}: PlannerTourInputs) {
  const [state, dispatch] = useReducer(plannerTourReducer, INITIAL_PLANNER_TOUR);
  const latest = useRef({ state, items, deps, openAssistant, userId });
  useEffect(() => {
    latest.current = { state, items, deps, openAssistant, userId };
  });
  const running = tourRunning(state);

  // Start by itself for an onboarded user who has not been through it here; tidy up first after
  // a run that a reload cut short.
  useEffect(() => {
    if (!onboarded || !userId || running || !hasLoadedTasks) return;
    const { deps: current, items: shown } = latest.current;
    const progress = readTourProgress(userId);
    if (progress) {
      storeTourFlag(userId);
      clearTourProgress(userId);
      const created =
        progress.taskIds ??
        (progress.before ? [...itemsCreatedSince(shown, new Set(progress.before))] : []);
      if (created.length > 0) void deleteTourTasks(current, created);
      return;
    }
    const untaken = takeStaleTourHandover(current.now());
    if (untaken && untaken.length > 0) void deleteTourTasks(current, untaken);
    if (readTourFlag(userId) !== "not-done") return;
    storeTourProgress(userId, { before: null, taskIds: null });
    dispatch({ type: "start" });
  }, [onboarded, userId, running, hasLoadedTasks]);

  // Remember how far the run got.
  useEffect(() => {
    if (!running || !userId) return;
    storeTourProgress(userId, {
      before: state.before && [...state.before],
      taskIds: state.tourItems && [...state.tourItems],
    });
  }, [running, userId, state.before, state.tourItems]);

  useEffect(() => {
    if (state.step === "agent-toggle" && assistantOpen) dispatch({ type: "assistant-open" });
  }, [state.step, assistantOpen]);

  usePollFor(state.waitingForDrafts, "task-estimate", DRAFTS_POLL_MS, () =>
    dispatch({ type: "drafts-shown", itemIds: latest.current.items.map((item) => item.id) }),
  );
  usePollFor(state.step === "estimate-drafts", "estimate-option-45", MENU_POLL_MS, () =>
    dispatch({ type: "estimate-menu-shown" }),
  );
  usePollFor(schedulingReachable(state), "schedule-option-today", MENU_POLL_MS, () =>
    dispatch({ type: "schedule-menu-shown" }),
  );

  // The menus' options are heard on the document, before any step of theirs shows: the polls above
  // can lag a quick click, and the option's menu closes with it.
  useEffect(() => {
    if (!running) return;
    const onClick = (event: MouseEvent) => {
      const marked = event.target instanceof Element && event.target.closest(ONBOARDING_MARK);
      const option = marked ? marked.getAttribute("data-onboarding-id") : null;
      if (option) dispatch({ type: "option-chosen", option });
    };
    document.addEventListener("click", onClick, true);
    return () => document.removeEventListener("click", onClick, true);
  }, [running]);

  const settling = state.waitingForSchedule && taskCount > 0;
  useEffect(() => {
    if (!settling) return;
    const timer = window.setTimeout(
      () => dispatch({ type: "schedule-settled", items: latest.current.items }),
      SCHEDULE_SETTLE_MS,
    );
    return () => window.clearTimeout(timer);
  }, [settling, items, taskCount]);

  /** Ends the planner's part: remembered as done, nothing left to recover. */
  const finish = useCallback(() => {
    const { userId: id } = latest.current;
    if (id) {
      storeTourFlag(id);
      clearTourProgress(id);
    }
    dispatch({ type: "finish" });
  }, []);

  const advance = useCallback(() => {
    const { state: current, deps: currentDeps } = latest.current;
    if (current.step !== "task-play") {
      dispatch({ type: "advance" });
      return;
    }
    const taskIds = [...(current.tourItems ?? [])];
    storeTourHandover(taskIds, currentDeps.now());
    void EventService.emitTourTaskWindow(taskIds);
    finish();
  }, [finish]);

  // Skipping after the tour has created its tasks takes them away too: the user asked for none.
  const skip = useCallback(() => {
    const { state: current, deps: currentDeps } = latest.current;
    const created = [...(current.tourItems ?? [])];
    finish();
    if (created.length > 0) void deleteTourTasks(currentDeps, created);
  }, [finish]);

  const restart = useCallback(() => {
    const { userId: id } = latest.current;
    if (id) {
      clearTourFlag(id);
      storeTourProgress(id, { before: null, taskIds: null });
    }
    dispatch({ type: "start" });
  }, []);

  // The focus window's part ended: its tasks go, and the user gets a fresh conversation.
  useEffect(() => {
    let stop: (() => void) | null = null;
    let ended = false;
    EventService.listenForTourCleanup((payload) => {
      void deleteTourTasks(latest.current.deps, payload.taskIds).then(() => {
        latest.current.openAssistant();
        dispatch({ type: "cleaned-up" });
      });
    }).then(
      (unsubscribe) => (ended ? unsubscribe() : (stop = unsubscribe)),
      () => {}, // logged by the event service; the tour's tasks then stay
    );
    return () => {
      ended = true;
      stop?.();
    };
  }, []);

  useEffect(() => {
    if (!state.toast) return;
    const timer = window.setTimeout(() => dispatch({ type: "toast-hidden" }), TOUR_TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [state.toast]);

  return {
    step: state.step,
    prefill: state.prefill,
    autoSend: state.waitingForDrafts,
    newConversation: state.newConversation,
    tourItems: state.tourItems,
    toast: state.toast,
    advance,
    skip,
    restart,
    onPrefillConsumed: useCallback(() => dispatch({ type: "prefill-consumed" }), []),
    hideToast: useCallback(() => dispatch({ type: "toast-hidden" }), []),
  };
}
