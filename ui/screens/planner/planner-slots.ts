import type { ComponentType } from "react";
import type { Category } from "@/api/records/category-records";
import type { EventType } from "@/api/records/event-types";
import type { Task } from "@/api/records/task-records";
import type { DraggedTask } from "@/planner/drag/dragged-task";
import type { NewEventForm, Selection } from "@/planner/operations/new-event-operations";
import type { CalendarItem } from "@/planner/store/calendar-item";
import type { TourStepId } from "@/planner/tour/tour-steps";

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
  /** The guided tour's entries: the start buttons of their rows are marked for it. */
  tourItemIds?: ReadonlySet<string>;
}

export interface WeekGridSlotProps {
  events: CalendarItem[];
  tasks: readonly Task[];
  categories: readonly Category[];
  eventTypes: readonly EventType[];
  /** On until either the tasks or the Google state have loaded once. */
  isLoading: boolean;
  /** The entries the guided tour points at. */
  tourEventIds?: ReadonlySet<string>;
  /** The week now shown, Sunday 00:00 to Saturday 23:59:59.999. */
  onWeekChange(start: Date, end: Date): void;
  /** A card follows the pointer through this: the page patches its own list. */
  onEventUpdate(id: string, patch: Partial<CalendarItem>): void;
  onEventDragEnd(id: string, item: CalendarItem): void;
  onRemoveEvent(item: CalendarItem): void;
  onRemoveEventAndTask(item: CalendarItem): void;
  onMarkAsCompleted(item: CalendarItem): void;
  onStartTask(item: CalendarItem): void;
  onUpdateEventTitle(item: CalendarItem, title: string): Promise<void>;
  onRescheduleEvent(item: CalendarItem, day: Date): Promise<void>;
  onTaskDropOnCalendar(task: DraggedTask, start: Date, end: Date): void;
  onCreateFromSelection(form: NewEventForm, selection: Selection): Promise<void>;
}

export interface SettingsSlotProps {
  open: boolean;
  onClose(): void;
}

export interface GoogleCalendarsSlotProps {
  /** A Google account is linked. */
  linked: boolean;
  onConnect(): void;
  onDisconnect(): void;
  onClose(): void;
  /** The shown calendars changed: the page fetches its week's Google events again. */
  onSelectionChanged(): void;
}

export interface TourSlotProps {
  step: TourStepId | null;
  onAdvance(): void;
  onSkip(): void;
  /** The end-of-tour toast is shown. */
  toast: boolean;
  onToastClose(): void;
  assistantOpen: boolean;
}

/** The screens the planner page lays out; an absent one leaves its place empty. */
export interface PlannerSlots {
  TaskPanel: ComponentType<TaskPanelSlotProps>;
  AssistantPanel?: ComponentType<AssistantPanelSlotProps>;
  /** The central view in list mode. */
  DayList?: ComponentType<DayListSlotProps>;
  /** The central view in calendar mode. */
  WeekGrid?: ComponentType<WeekGridSlotProps>;
  /** "Configurações": the day window and the pauses. */
  Settings?: ComponentType<SettingsSlotProps>;
  /** Links Google and chooses the calendars shown, over the page's backdrop. */
  GoogleCalendars?: ComponentType<GoogleCalendarsSlotProps>;
  /** The guided tour's overlay and its closing toast. */
  Tour?: ComponentType<TourSlotProps>;
}
