import type { TourStepId } from "./tour-steps";
import { TOUR_PREFILL } from "./tour-steps";

/** The planner's part of the tour. */
export interface PlannerTourState {
  step: TourStepId | null;
  /** The assistant was handed the tasks to write; the tour waits for its drafts. */
  waitingForDrafts: boolean;
  /** The drafts were approved for today; the tour waits for their slots to arrive. */
  waitingForSchedule: boolean;
  /** The text handed to the assistant, until it has taken it. */
  prefill: string | undefined;
  /** Each increase opens a fresh conversation in the assistant. */
  newConversation: number;
  toast: boolean;
  /** The calendar entries that existed before the tour created its tasks. */
  before: ReadonlySet<string> | null;
  /** The entries the tour created. */
  tourItems: ReadonlySet<string> | null;
}

export const INITIAL_PLANNER_TOUR: PlannerTourState = {
  step: null,
  waitingForDrafts: false,
  waitingForSchedule: false,
  prefill: undefined,
  newConversation: 0,
  toast: false,
  before: null,
  tourItems: null,
};

export interface TourItem {
  id: string;
  isGoogleEvent?: boolean;
}

export type PlannerTourEvent =
  | { type: "start" }
  | { type: "assistant-open" }
  | { type: "advance" }
  | { type: "drafts-shown"; itemIds: readonly string[] }
  | { type: "estimate-menu-shown" }
  | { type: "schedule-menu-shown" }
  /** A click on an option of the estimate or scheduling menu, by its `data-onboarding-id`. */
  | { type: "option-chosen"; option: string }
  | { type: "schedule-settled"; items: readonly TourItem[] }
  | { type: "prefill-consumed" }
  | { type: "finish" }
  | { type: "cleaned-up" }
  | { type: "toast-hidden" };

/** The entries that are neither Google's nor among those recorded before the tour wrote tasks. */
export function itemsCreatedSince(
  items: readonly TourItem[],
  before: ReadonlySet<string> | null,
): Set<string> {
  return new Set(
    items.filter((item) => !item.isGoogleEvent && !before?.has(item.id)).map((item) => item.id),
  );
}

/** The steps from which opening the scheduling menu leads to its "Hoje". */
export function schedulingReachable(state: PlannerTourState): boolean {
  return (
    state.step === "estimate-drafts" ||
    state.step === "estimate-45" ||
    state.step === "schedule-drafts"
  );
}

const estimating = (state: PlannerTourState) =>
  state.step === "estimate-drafts" || state.step === "estimate-45";

const scheduling = (state: PlannerTourState) =>
  schedulingReachable(state) || state.step === "schedule-today";

/** Whether the tour is under way in the planner (showing a step or waiting for one). */
export function tourRunning(state: PlannerTourState): boolean {
  return state.step !== null || state.waitingForDrafts || state.waitingForSchedule;
}

function advance(state: PlannerTourState): PlannerTourState {
  switch (state.step) {
    case "agent-input":
      return { ...state, prefill: TOUR_PREFILL, waitingForDrafts: true, step: null };
    case "estimate-drafts":
      return { ...state, step: "schedule-drafts" };
    case "schedule-drafts":
      return { ...state, waitingForSchedule: true, step: null };
    case "tasks-overview":
      return { ...state, step: "task-play" };
    case "task-play":
      // The focus window takes over from here; the hook hands it the tour's entries first.
      return finish(state);
    default:
      return state;
  }
}

function finish(state: PlannerTourState): PlannerTourState {
  return {
    ...state,
    step: null,
    waitingForDrafts: false,
    waitingForSchedule: false,
    tourItems: null,
  };
}

/** How the planner's tour moves; every effect (storage, events, deletions) is the hook's. */
export function plannerTourReducer(
  state: PlannerTourState,
  event: PlannerTourEvent,
): PlannerTourState {
  switch (event.type) {
    case "start":
      return {
        ...state,
        step: "agent-toggle",
        waitingForDrafts: false,
        waitingForSchedule: false,
        before: null,
        tourItems: null,
      };
    case "assistant-open":
      return state.step === "agent-toggle" ? { ...state, step: "agent-input" } : state;
    case "advance":
      return advance(state);
    case "drafts-shown":
      return state.waitingForDrafts
        ? {
            ...state,
            before: new Set(event.itemIds),
            waitingForDrafts: false,
            step: "estimate-drafts",
          }
        : state;
    case "estimate-menu-shown":
      return state.step === "estimate-drafts" ? { ...state, step: "estimate-45" } : state;
    case "schedule-menu-shown":
      // Also from the estimate steps: a user who schedules without sizing is not left behind.
      return schedulingReachable(state) ? { ...state, step: "schedule-today" } : state;
    case "option-chosen":
      // Whether or not the menu's own step has shown yet: a quick click must not strand the tour.
      if (event.option === "estimate-option-45" && estimating(state)) {
        return { ...state, step: "schedule-drafts" };
      }
      if (event.option === "schedule-option-today" && scheduling(state)) {
        return { ...state, waitingForSchedule: true, step: null };
      }
      return state;
    case "schedule-settled":
      return state.waitingForSchedule
        ? {
            ...state,
            tourItems: itemsCreatedSince(event.items, state.before),
            waitingForSchedule: false,
            step: "tasks-overview",
          }
        : state;
    case "prefill-consumed":
      return state.prefill === undefined ? state : { ...state, prefill: undefined };
    case "finish":
      return finish(state);
    case "cleaned-up":
      return { ...state, newConversation: state.newConversation + 1, toast: true };
    case "toast-hidden":
      return state.toast ? { ...state, toast: false } : state;
  }
}
