import type { ComponentType } from "react";

export const FOCUS_WINDOW_PATH = "/task-window";

/**
 * The page of the window opened at `pathname`, loaded on demand: each window fetches and parses
 * only its own code, and the focus window, open all day, never holds the planner's.
 */
export async function loadWindow(pathname: string): Promise<ComponentType> {
  if (pathname === FOCUS_WINDOW_PATH) {
    const focus = await import("./focus-window");
    await focus.signInFocusWindow();
    return focus.FocusWindow;
  }
  return (await import("./main-window")).MainWindow;
}
