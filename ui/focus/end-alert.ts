import type { ActiveTaskData } from "@/foundation/events/active-task-data";

/**
 * Which countdown an alert belongs to: the task and the moment it ends. Re-reading the same record
 * never alerts twice, while a new countdown for the same task (more time, or the task started
 * again) alerts at its own end.
 */
export function alertKey(record: ActiveTaskData): string {
  return `${record.id ?? ""}|${record.end_time ?? ""}`;
}

/**
 * The end-of-time alert sounds when the countdown goes from some minutes to none while this
 * window watches it, for a task still to do, once per countdown. `previous` is null when this
 * window has not seen the countdown before (just opened, or another task came in).
 */
export function shouldAlert(
  previous: number | null,
  remaining: number,
  record: ActiveTaskData,
  alerted: string | null,
): boolean {
  return (
    previous !== null &&
    previous > 0 &&
    remaining === 0 &&
    (record.status ?? "ToDo") === "ToDo" &&
    alerted !== alertKey(record)
  );
}

/** The notification of the alert. */
export function endAlertText(record: ActiveTaskData): { title: string; body: string } {
  return { title: "Tempo esgotado", body: record.title || "Sua tarefa chegou ao fim." };
}
