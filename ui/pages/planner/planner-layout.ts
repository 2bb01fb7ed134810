/** How the page arranges its side panels in a window of a given width. */
export interface PlannerLayout {
  /** The task panel beside the planner, or folded into a header button that opens it over it. */
  panel: "beside" | "button";
  /** The assistant as a column beside the planner, or as a drawer over it. */
  assistant: "beside" | "drawer";
}

/**
 * Below this width the assistant's column would squeeze the days between it and the task panel
 * (a 1366 px laptop keeps 600 px, and three days need 620), so it opens over the planner.
 */
export const ASSISTANT_DRAWER_BELOW = 1440;
/** Below this width the task panel would take half the window: it folds into a button. */
export const PANEL_BUTTON_BELOW = 760;

export function plannerLayout(width: number): PlannerLayout {
  return {
    panel: width < PANEL_BUTTON_BELOW ? "button" : "beside",
    assistant: width < ASSISTANT_DRAWER_BELOW ? "drawer" : "beside",
  };
}
