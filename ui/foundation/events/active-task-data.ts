/** The task the focus window shows, shared by both windows through local storage. */
export interface ActiveTaskData {
  id?: string;
  title: string;
  /** Minutes left when the record was written, at least 0. */
  time_remaining: number;
  /** Percent of the slot already elapsed, 0 to 100. */
  progress: number;
  event_type: string;
  category_id?: string | null;
  category_color?: string | null;
  start_time?: string;
  end_time?: string;
  total_duration?: number;
  /** A missing status counts as "ToDo". */
  status?: "ToDo" | "Completed";
  completed_at?: string;
}

export const ACTIVE_TASK_DATA_KEY = "activeTaskData";

const storage = () => window.localStorage;

export function writeActiveTaskData(data: ActiveTaskData, store: Storage = storage()): void {
  store.setItem(ACTIVE_TASK_DATA_KEY, JSON.stringify(data));
}

/** The stored record, or null when there is none or it is not JSON. */
export function readActiveTaskData(store: Storage = storage()): ActiveTaskData | null {
  const text = store.getItem(ACTIVE_TASK_DATA_KEY);
  if (text === null) return null;
  try {
    return JSON.parse(text) as ActiveTaskData;
  } catch {
    return null;
  }
}

export function removeActiveTaskData(store: Storage = storage()): void {
  store.removeItem(ACTIVE_TASK_DATA_KEY);
}
