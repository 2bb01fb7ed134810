import type { RepeatItemsProps } from "@/planner/recurrence/repeat-items";
import { isTaskItem, type CalendarItem } from "@/planner/store/calendar-item";
import { isCancelled } from "./card-look";

/** What the owner does for the event menu; an action is offered only when its callback is given. */
export interface EventMenuCallbacks {
  onStartTask?(item: CalendarItem): void;
  onMarkAsCompleted?(item: CalendarItem): void;
  onRescheduleEvent?(item: CalendarItem, day: Date): void | Promise<void>;
  onUpdateEventTitle?(item: CalendarItem, title: string): void | Promise<void>;
  onRemoveEvent?(item: CalendarItem): void;
  onRemoveEventAndTask?(item: CalendarItem): void;
  /** "Repetir": a preset rule, or the custom editor. */
  onRepeatPreset?(item: CalendarItem, rule: string): void;
  onRepeatCustom?(item: CalendarItem): void;
  /** The repetition an entry has now, to check its preset. */
  repeatOf?(item: CalendarItem): RepeatItemsProps["current"];
}

export interface MenuOffer {
  start: boolean;
  complete: boolean;
  reschedule: boolean;
  rename: boolean;
  repeat: boolean;
  remove: boolean;
  /** The delete button opens "Excluir agendamento" / "Excluir tarefa e agendamento". */
  deleteChoices: boolean;
}

/** Which of the menu's actions an entry allows, by its kind. */
export function menuOffer(item: CalendarItem, callbacks: EventMenuCallbacks): MenuOffer {
  const task = isTaskItem(item);
  const completed = item.status === "Completed";
  const cancelled = isCancelled(item);
  const google = item.isGoogleEvent === true;
  return {
    start: task && !completed && !cancelled && Boolean(callbacks.onStartTask),
    complete: task && !completed && Boolean(callbacks.onMarkAsCompleted),
    reschedule: !google && !cancelled && !completed && Boolean(callbacks.onRescheduleEvent),
    rename: task && !google && !cancelled && !completed && Boolean(callbacks.onUpdateEventTitle),
    repeat: task && !google && !cancelled && !completed && Boolean(callbacks.onRepeatPreset),
    remove: Boolean(callbacks.onRemoveEvent) || (task && Boolean(callbacks.onRemoveEventAndTask)),
    deleteChoices: task && Boolean(callbacks.onRemoveEventAndTask),
  };
}

/** The small label above the title. */
export function menuLabel(item: CalendarItem): string {
  const type = item.type.trim();
  if (type) return type;
  return isTaskItem(item) ? "Tarefa agendada" : "Evento";
}
