import type { ComponentType } from "react";
import type { Task } from "@/api/records/task-records";
import type { CalendarItem } from "@/planner/store/calendar-item";

// A screen never imports another screen's folder: the composition root hands the page the
// screens it hosts, and these are the props the page gives each of them.

export interface TaskPanelSlotProps {
  events: CalendarItem[];
  allTasks: Task[];
  selectedDate: Date;
  onEventUpdate(id: string, patch: { status: "ToDo" | "Completed" }): void;
  onTaskDelete(id: string): void;
  onRefetch(): void;
}

export interface AssistantPanelSlotProps {
  open: boolean;
  onClose(): void;
  /** The assistant changed tasks or slots: the page fetches them again. */
  onChange(): void;
  /** The guided tour's text for the assistant, and whether it sends itself. */
  prefillText?: string;
  onPrefillConsumed?(): void;
  autoSend?: boolean;
  /** Each new non-zero value starts a new conversation. */
  newConversationSignal?: number;
  restrictToToday?: boolean;
}

export interface DayListSlotProps {
  items: CalendarItem[];
  focusDate: Date;
  /** 1, 3, 4 or 5. */
  dayCount: number;
  onToggleCompletion(item: CalendarItem): void;
  onStartTask(item: CalendarItem): void;
  /** Takes a task's slot away; the task goes back to the Backlog. */
  onRemoveFromDay(item: CalendarItem): void;
  /** Opens the assistant column; the list shows its launcher only when given. */
  onOpenAssistant?(): void;
}

/** The screens the planner page lays out; an absent one leaves its place empty. */
export interface PlannerSlots {
  TaskPanel: ComponentType<TaskPanelSlotProps>;
  AssistantPanel?: ComponentType<AssistantPanelSlotProps>;
  /** The central view in list mode. */
  DayList?: ComponentType<DayListSlotProps>;
}
