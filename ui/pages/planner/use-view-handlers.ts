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
import { findTask, type PlannerSnapshot } from "@/planner/operations/planner-snapshot";
import { deleteFromSeries, changeSeries } from "@/planner/operations/series-operations";
import type { RepeatActions } from "@/planner/recurrence/use-repeat-flow";
import type { CalendarItem } from "@/planner/store/calendar-item";

/**
 * What the central views may ask of the page, bound to the planner's current data. The views
 * report gestures; these make the changes.
 */
export function useViewHandlers(
  deps: OperationDeps,
  snapshot: PlannerSnapshot,
  dayWindow: DayWindow,
  repeat: RepeatActions,
) {
  return useMemo(() => {
    const occurrence = (item: CalendarItem) => {
      const task = findTask(snapshot, item.id);
      return task?.seriesId ? task : undefined;
    };
    const taskOf = (item: CalendarItem) => findTask(snapshot, item.id);
    return {
      onEventDragEnd: (id: string, start: Date, end: Date) =>
        void change.moveOrResize(deps, snapshot, id, start, end),
      onRemoveEvent: (item: CalendarItem) => void change.removeSchedule(deps, snapshot, item),
      onRemoveEventAndTask(item: CalendarItem) {
        const task = occurrence(item);
        if (!task) return void change.removeTask(deps, snapshot, item);
        void repeat.askScope({ title: "Excluir tarefa repetida" }).then((scope) => {
          if (scope) void deleteFromSeries(deps, task, scope);
        });
      },
      onMarkAsCompleted: (item: CalendarItem) =>
        void change.setTaskCompletion(deps, snapshot, item.id, "Completed"),
      onToggleCompletion: (item: CalendarItem) =>
        void change.toggleTaskCompletion(deps, snapshot, item.id),
      onStartTask: (item: CalendarItem) => void startTask(item, snapshot.tasks),
      // Awaited by the event menu, which closes or drops its pending title when they end.
      async onUpdateEventTitle(item: CalendarItem, title: string) {
        const task = occurrence(item);
        if (!task) return change.renameEvent(deps, snapshot, item, title);
        const scope = await repeat.askScope({ title: "Alterar tarefa repetida" });
        if (scope) await changeSeries(deps, task, scope, { title });
      },
      onRepeatPreset(item: CalendarItem, rule: string) {
        const task = taskOf(item);
        if (task) repeat.choosePreset(task, rule);
      },
      onRepeatCustom(item: CalendarItem) {
        const task = taskOf(item);
        if (task) repeat.openEditor(task);
      },
      repeatOf(item: CalendarItem) {
        const task = taskOf(item);
        return task ? repeat.current(task) : null;
      },
      onRescheduleEvent: (item: CalendarItem, day: Date) =>
        change.rescheduleToDay(deps, snapshot, item, day, dayWindow),
      onTaskDropOnCalendar: (task: DraggedTask, start: Date, end: Date) =>
        void change.dropTaskOnCalendar(deps, snapshot, task, start, end),
      onCreateFromSelection: (form: NewEventForm, selection: Selection) =>
        createFromSelection(deps, snapshot, form, selection),
    };
  }, [deps, snapshot, dayWindow, repeat]);
}

export type ViewHandlers = ReturnType<typeof useViewHandlers>;
