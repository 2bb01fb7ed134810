export type ViewMode = "grid" | "list";
export type DayCount = 1 | 3 | 4 | 5;

export const VIEW_MODE_KEY = "calendar_view_mode";
export const DAY_COUNT_KEY = "day_list_count";
export const PANEL_WIDTH_KEY = "agentChat_panelWidth";

export const DAY_COUNTS: readonly DayCount[] = [1, 3, 4, 5];
export const PANEL_WIDTH = { min: 300, max: 720, initial: 380 } as const;

type Store = Pick<Storage, "getItem" | "setItem">;

/** The stored text, or null when the store cannot be read. */
function read(store: Store | undefined, key: string): string | null {
  try {
    return store ? store.getItem(key) : null;
  } catch {
    return null;
  }
}

/** Preferences are a convenience: a store that refuses a write changes nothing else. */
export function writePreference(store: Store | undefined, key: string, value: string): void {
  try {
    store?.setItem(key, value);
  } catch {
    // Ignored on purpose: the default comes back on the next start.
  }
}

/** Only the exact text "grid" chooses the calendar; anything else is the list. */
export const readViewMode = (store?: Store): ViewMode =>
  read(store, VIEW_MODE_KEY) === "grid" ? "grid" : "list";

export function readDayCount(store?: Store): DayCount {
  const stored = read(store, DAY_COUNT_KEY);
  return DAY_COUNTS.find((count) => String(count) === stored) ?? 3;
}

export const clampPanelWidth = (width: number): number =>
  Math.min(PANEL_WIDTH.max, Math.max(PANEL_WIDTH.min, width));

export function readPanelWidth(store?: Store): number {
  const stored = read(store, PANEL_WIDTH_KEY);
  const width = stored === null || stored.trim() === "" ? NaN : Number(stored);
  return Number.isFinite(width) ? clampPanelWidth(width) : PANEL_WIDTH.initial;
}

/** The browser's local storage, or nothing where reaching it throws. */
export function localStore(): Storage | undefined {
  try {
    return window.localStorage;
  } catch {
    return undefined;
  }
}
