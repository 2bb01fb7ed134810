// What the tour keeps on this device: whether the user has been through it, how far a run got
// (so that a reload mid-tour can tidy up after it), and the hand-over to the focus window.

const flagKey = (userId: string) => `calendar_tour_completed_v1:${userId}`;
const progressKey = (userId: string) => `calendar_tour_progress_v1:${userId}`;
/** The planner's hand-over, for a focus window that starts listening after the event has left. */
export const TOUR_HANDOVER_KEY = "task_window_tour_pending";
/** A hand-over older than this was never taken: no focus window is going to pick it up. */
export const TOUR_HANDOVER_TTL_MS = 60_000;

export type StorageSource = () => Storage;

const browserStorage: StorageSource = () => window.localStorage;

/** "done" once finished or skipped here; "unknown" when the storage cannot be read. */
export function readTourFlag(
  userId: string,
  storage: StorageSource = browserStorage,
): "done" | "not-done" | "unknown" {
  try {
    return storage().getItem(flagKey(userId)) === "true" ? "done" : "not-done";
  } catch {
    return "unknown";
  }
}

/** Runs a storage write; a full or forbidden storage only loses the memory of the tour. */
function quietly(write: () => void): void {
  try {
    write();
  } catch {
    // nothing to do: the tour works the same without it
  }
}

export function storeTourFlag(userId: string, storage: StorageSource = browserStorage): void {
  quietly(() => storage().setItem(flagKey(userId), "true"));
}

export function clearTourFlag(userId: string, storage: StorageSource = browserStorage): void {
  quietly(() => storage().removeItem(flagKey(userId)));
}

/** How far a run got: the entries there before the tour wrote tasks, then the tasks it made. */
export interface TourProgress {
  before: string[] | null;
  taskIds: string[] | null;
}

const ids = (value: unknown): string[] | null =>
  Array.isArray(value) && value.every((id) => typeof id === "string") ? value : null;

/** The progress of an earlier run that never finished, or null. */
export function readTourProgress(
  userId: string,
  storage: StorageSource = browserStorage,
): TourProgress | null {
  try {
    const text = storage().getItem(progressKey(userId));
    if (text === null) return null;
    const value = JSON.parse(text) as Partial<Record<keyof TourProgress, unknown>> | null;
    return { before: ids(value?.before), taskIds: ids(value?.taskIds) };
  } catch {
    return null;
  }
}

export function storeTourProgress(
  userId: string,
  progress: TourProgress,
  storage: StorageSource = browserStorage,
): void {
  quietly(() => storage().setItem(progressKey(userId), JSON.stringify(progress)));
}

export function clearTourProgress(userId: string, storage: StorageSource = browserStorage): void {
  quietly(() => storage().removeItem(progressKey(userId)));
}

export function storeTourHandover(
  taskIds: readonly string[],
  now: Date,
  storage: StorageSource = browserStorage,
): void {
  quietly(() =>
    storage().setItem(TOUR_HANDOVER_KEY, JSON.stringify({ taskIds, at: now.toISOString() })),
  );
}

/**
 * Takes the planner's hand-over (it is gone afterwards): its task ids when it is recent enough
 * to belong to a tour running now, else null.
 */
export function takeTourHandover(
  now: Date,
  storage: StorageSource = browserStorage,
): string[] | null {
  try {
    const text = storage().getItem(TOUR_HANDOVER_KEY);
    if (text === null) return null;
    storage().removeItem(TOUR_HANDOVER_KEY);
    const value = JSON.parse(text) as { taskIds?: unknown; at?: unknown } | null;
    const taskIds = ids(value?.taskIds);
    const at = typeof value?.at === "string" ? Date.parse(value.at) : NaN;
    const age = now.getTime() - at;
    return taskIds && age >= 0 && age <= TOUR_HANDOVER_TTL_MS ? taskIds : null;
  } catch {
    return null;
  }
}

/** A hand-over the focus window never took, left by a run that has since ended; removed. */
export function takeStaleTourHandover(
  now: Date,
  storage: StorageSource = browserStorage,
): string[] | null {
  try {
    const text = storage().getItem(TOUR_HANDOVER_KEY);
    if (text === null) return null;
    const value = JSON.parse(text) as { taskIds?: unknown; at?: unknown } | null;
    const at = typeof value?.at === "string" ? Date.parse(value.at) : NaN;
    if (now.getTime() - at <= TOUR_HANDOVER_TTL_MS) return null;
    storage().removeItem(TOUR_HANDOVER_KEY);
    return ids(value?.taskIds);
  } catch {
    return null;
  }
}
