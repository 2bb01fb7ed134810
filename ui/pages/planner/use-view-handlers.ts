import { useMemo } from "react";
import type { DraggedTask } from "@/planner/drag/dragged-task";
import type { DayWindow } from "@/planner/helpers/find-free-slot";
import { startTask } from "@/planner/helpers/start-task";
import * as change from "@/planner/operations/event-operations";
import {
  createFromSelection,
  type NewEventForm,
  type Selection,
} from "@/planner/operations/new-event-operations";
import type { OperationDeps } from "@/planner/operations/operation-deps";
import type { PlannerSnapshot } from "@/planner/operations/planner-snapshot";
import type { CalendarItem } from "@/planner/store/calendar-item";

/**
 * What the central views may ask of the page, bound to the planner's current data. The views
 * report gestures; these make the changes.
 */
export function useViewHandlers(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  dayWindow: DayWindow,
) {
  return useMemo(
    () => ({
      onEventDragEnd: (id: string, start: Date, end: Date) =>
        void change.moveOrResize(deps, snapshot, id, start, end),
      onRemoveEvent: (item: CalendarItem) => void change.removeSchedule(deps, snapshot, item),
      onRemoveEventAndTask: (item: CalendarItem) => void change.removeTask(deps, snapshot, item),
      onMarkAsCompleted: (item: CalendarItem) =>
        void change.setTaskCompletion(deps, snapshot, item.id, "Completed"),
      onToggleCompletion: (item: CalendarItem) =>
        void change.toggleTaskCompletion(deps, snapshot, item.id),
      onStartTask: (item: CalendarItem) => void startTask(item, snapshot.tasks),
      // Awaited by the event menu, which closes or drops its pending title when they end.
      onUpdateEventTitle: (item: CalendarItem, title: string) =>
        change.renameEvent(deps, snapshot, item, title),
      onRescheduleEvent: (item: CalendarItem, day: Date) =>
        change.rescheduleToDay(deps, snapshot, item, day, dayWindow),
      onTaskDropOnCalendar: (task: DraggedTask, start: Date, end: Date) =>
        void change.dropTaskOnCalendar(deps, snapshot, task, start, end),
      onCreateFromSelection: (form: NewEventForm, selection: Selection) =>
        createFromSelection(deps, snapshot, form, selection),
    }),
    [deps, snapshot, dayWindow],
  );
}

export type ViewHandlers = ReturnType<typeof useViewHandlers>;
