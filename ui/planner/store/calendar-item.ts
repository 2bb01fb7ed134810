/** The display record of one calendar entry: a scheduled task, a standalone schedule or a Google event. */
export interface CalendarItem {
  /** The task's id, the standalone schedule's id, or the backend's Google event id. */
  id: string;
  title: string;
  start: Date;
  end: Date;
  /** Category name of a task, type of a schedule, "Google Calendar" for a Google event. */
  type: string;
  categoryId?: string;
  /** A palette colour name (or whatever the category stores); null when none. */
  categoryColor?: string | null;
  status: "ToDo" | "Completed";
  /** Present only on task items; its presence is what marks a task item. */
  taskType?: "standard" | "quick";
  comment?: string | null;
  isCanceled?: boolean;
  /** A repeating task's rule in words; absent for everything else. */
  repeatText?: string;
  isGoogleEvent?: true;
  color?: string;
}

export const GOOGLE_EVENT_COLOR = "#4285f4";
export const GOOGLE_EVENT_TYPE = "Google Calendar";

export const isTaskItem = (item: CalendarItem): boolean => item.taskType !== undefined;
