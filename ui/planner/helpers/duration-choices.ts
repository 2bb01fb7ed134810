import type { TaskType } from "@/api/records/task-records";

/** "45 min" under an hour, else "1h" or "1h 30m". */
export function formatDuration(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest > 0 ? `${hours}h ${rest}m` : `${hours}h`;
}

export interface DurationChoice {
  type: TaskType;
  minutes: number;
  label: string;
}

/** The entries of every duration menu, in order. */
export const DURATION_CHOICES: readonly DurationChoice[] = [
  { type: "quick", minutes: 5, label: "5 min" },
  ...[15, 30, 45, 60, 90].map((minutes) => ({
    type: "standard" as const,
    minutes,
    label: formatDuration(minutes),
  })),
];

/** The highlighted entry: "5 min" for a quick task, else the one equal to the current length. */
export function isCurrentChoice(choice: DurationChoice, type: TaskType, minutes: number): boolean {
  if (type === "quick") return choice.type === "quick";
  return choice.type === "standard" && choice.minutes === minutes;
}
