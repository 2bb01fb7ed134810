import type { ComponentType } from "react";

export const FOCUS_WINDOW_PATH = "/task-window";

/**
 * The page of the window opened at `pathname`, loaded on demand: each window fetches and parses
 * only its own code, and the focus window, open all day, never holds the planner's.
 */
export async function loadWindow(pathname: string): Promise<ComponentType> {
  if (pathname === FOCUS_WINDOW_PATH) {
    // The focus window's page is see-through (index.css). A mark on the root rather than a
    // `:has()` rule: with one, every element added or removed anywhere in the planner (a card
    // entering another day column) made the browser search the whole document again.
    document.documentElement.dataset.window = "focus";
    const focus = await import("./focus-window");
    await focus.signInFocusWindow();
    return focus.FocusWindow;
  }
  return (await import("./main-window")).MainWindow;
}
