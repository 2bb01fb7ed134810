import type { Conversation, TaskDraft } from "@/api/records/conversation-records";
import { quickDateOptions, type QuickDateKey } from "@/planner/helpers/quick-date-options";

const ACTION_LABELS: Record<string, string> = {
  task_created: "Criou",
  task_updated: "Alterou",
  task_deleted: "Apagou",
  schedule_created: "Agendou",
  schedule_updated: "Reagendou",
  schedule_deleted: "Removeu agendamento",
};

/** The verb that reports what the assistant did; a kind this version does not know shows as is. */
export const actionLabel = (kind: string): string => ACTION_LABELS[kind] ?? kind;

/** "1h", "2h" for whole hours, otherwise minutes: "90min". */
export const estimateLabel = (minutes: number): string =>
  minutes > 0 && minutes % 60 === 0 ? `${minutes / 60}h` : `${minutes}min`;

/** The lengths the estimate menu offers, in minutes. */
export const ESTIMATE_CHOICES: readonly number[] = [5, 15, 30, 45, 60, 90, 120];

/** The estimate a draft shows; one without an estimate reads as a typical length for its type. */
export const shownEstimate = (draft: Pick<TaskDraft, "type" | "estimate">): number =>
  draft.estimate ?? (draft.type === "quick" ? 5 : 30);

/** The estimate a task made from a draft keeps: a quick task is never left without one. */
export const createdEstimate = (draft: Pick<TaskDraft, "type" | "estimate">): number | null =>
  draft.estimate ?? (draft.type === "quick" ? 5 : null);

export const NEW_CONVERSATION = "Nova conversa";
export const UNTITLED = "Sem título";

/** The panel's heading: the open conversation's title, or "Nova conversa". */
export const headerTitle = (open: Pick<Conversation, "title"> | undefined): string =>
  open?.title ? open.title : NEW_CONVERSATION;

export const historyTitle = (conversation: Pick<Conversation, "title">): string =>
  conversation.title ? conversation.title : UNTITLED;

/** A conversation named by its first message: its first 60 characters (not code units). */
export const titleFromMessage = (text: string): string => Array.from(text).slice(0, 60).join("");

export const previewTooltip = (on: boolean): string =>
  on ? "Modo Prévia: aprovar antes de criar" : "Modo Direto: cria imediatamente";

export interface StartingDateOption {
  key: QuickDateKey;
  label: string;
  /** Local midnight of the day, as an ISO 8601 instant. */
  startingDate: string;
}

/**
 * The days approved drafts can be planned from: today, tomorrow and next Monday, their dates
 * written without the month's full stop ("Hoje, 05 de jan"). Restricted to today, only today.
 */
export function startingDateOptions(now: Date, restrictToToday = false): StartingDateOption[] {
  const options = quickDateOptions(now).map((option) => ({
    key: option.key,
    label: option.label.replace(".", ""),
    startingDate: option.date.toISOString(),
  }));
  return restrictToToday ? options.filter((option) => option.key === "today") : options;
}
