import type { TourStepId } from "@/planner/tour/tour-steps";

/** The focus window's part of the guided tour. */
export type FocusTourPhase = "idle" | "task-complete" | "awaiting-next" | "next-task-close";

export interface FocusTourState {
  phase: FocusTourPhase;
  /** The tour's tasks, handed over by the planner, deleted there once this part ends. */
  taskIds: readonly string[];
}

export const IDLE_FOCUS_TOUR: FocusTourState = { phase: "idle", taskIds: [] };

export type FocusTourEvent =
  | { type: "handed-over"; taskIds: readonly string[] }
  | { type: "advance" }
  | { type: "next-shown" }
  /** The window closes or goes away by any other means: the tour ends with it. */
  | { type: "ended" };

export function focusTourReducer(state: FocusTourState, event: FocusTourEvent): FocusTourState {
  switch (event.type) {
    case "handed-over":
      return { phase: "task-complete", taskIds: event.taskIds };
    case "advance":
      if (state.phase === "task-complete") return { ...state, phase: "awaiting-next" };
      if (state.phase === "next-task-close") return IDLE_FOCUS_TOUR;
      return state;
    case "next-shown":
      return state.phase === "awaiting-next" ? { ...state, phase: "next-task-close" } : state;
    case "ended":
      return IDLE_FOCUS_TOUR;
  }
}

/** The step the overlay shows in each phase. */
export function focusTourStep(phase: FocusTourPhase): TourStepId | null {
  return phase === "task-complete" || phase === "next-task-close" ? phase : null;
}

/**
 * The focus window's tour apart from React. Whenever a running tour ends — finished, or the window
 * closed under it — the planner is told which tasks to delete, once.
 */
export function createFocusTour(emitTourCleanup: (taskIds: string[]) => Promise<void>) {
  let state = IDLE_FOCUS_TOUR;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    dispatch(event: FocusTourEvent): void {
      const next = focusTourReducer(state, event);
      if (next === state) return;
      const ended = state.phase !== "idle" && next.phase === "idle";
      const taskIds = [...state.taskIds];
      state = next;
      if (ended) void emitTourCleanup(taskIds);
      for (const listener of [...listeners]) listener();
    },
  };
}

export type FocusTour = ReturnType<typeof createFocusTour>;
