export const COLLAPSED_SECTIONS_KEY = "tasklist_sections_collapsed";

export interface CollapsedSections {
  backlog: boolean;
  overdue: boolean;
}

const EXPANDED: CollapsedSections = { backlog: false, overdue: false };

const browserStorage = (): Storage | undefined => {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
};

/** The stored collapse state; a missing member is expanded, an unreadable value expands both. */
export function readCollapsedSections(storage = browserStorage()): CollapsedSections {
  try {
    const value: unknown = JSON.parse(storage?.getItem(COLLAPSED_SECTIONS_KEY) ?? "null");
    if (typeof value !== "object" || value === null || Array.isArray(value)) return EXPANDED;
    const stored = value as Record<string, unknown>;
    return { backlog: stored.backlog === true, overdue: stored.overdue === true };
  } catch {
    return EXPANDED;
  }
}

/** Saves the state; a store that refuses the write is ignored. */
export function writeCollapsedSections(state: CollapsedSections, storage = browserStorage()): void {
  try {
    storage?.setItem(COLLAPSED_SECTIONS_KEY, JSON.stringify(state));
  } catch {
    // The panel works the same without the remembered state.
  }
}
