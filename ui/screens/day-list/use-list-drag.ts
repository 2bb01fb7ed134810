import { useEffect, useRef, useState, type DragEvent } from "react";
import type { Task } from "@/api/records/task-records";
import { draggedTaskFrom, TASK_DRAG_TYPE, type DraggedTask } from "@/planner/drag/dragged-task";
import { setTransparentDragImage } from "@/planner/drag/transparent-drag-image";
import { useTaskDrag } from "@/planner/drag/use-task-drag";
import type { DayWindow } from "@/planner/helpers/find-free-slot";
import { dropIntoSlot } from "@/planner/operations/day-list-operations";
import type { OperationDeps } from "@/planner/operations/operation-deps";
import type { PlannerSnapshot } from "@/planner/operations/planner-snapshot";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { DAY_PARTS, itemsByPart, partWindow, type DayPartKey } from "./day-parts";
import { createDropGate } from "./drop-gate";
import { placeDrop } from "./drop-placement";

/** Where a drop would land: a part of a day and the index of the row it goes before. */
export interface DropTarget {
  day: number;
  part: DayPartKey;
  index: number;
}

const sameTarget = (a: DropTarget | null, b: DropTarget) =>
  a !== null && a.day === b.day && a.part === b.part && a.index === b.index;

/** The drag record of a list item, as the other views read a dragged task. */
function draggedFrom(item: CalendarItem, task: Task | undefined): DraggedTask {
  const schedule = task?.schedule;
  return {
    id: item.id,
    title: item.title,
    categoryId: item.categoryId ?? null,
    group: item.type,
    estimateMinutes: task?.estimate ? task.estimate : item.taskType === "quick" ? 5 : 30,
    scheduleId: schedule ? schedule.id : null,
    scheduleDurationMs: schedule
      ? new Date(schedule.endDate).getTime() - new Date(schedule.startDate).getTime()
      : null,
  };
}

const MINUTE_MS = 60_000;

/**
 * Reordering by drag: list items move within and across parts and days, and tasks from the
 * panel drop in. The same HTML drag and drop as the panel, so it works in the desktop app's web
 * view as in a browser.
 */
export function useListDrag(deps: OperationDeps, snapshot: PlannerSnapshot, dayWindow: DayWindow) {
  const { draggingTask, setDraggingTask } = useTaskDrag();
  const [draggedId, setDraggedId] = useState<string | null>(null);
  const [target, setTarget] = useState<DropTarget | null>(null);
  const [gate] = useState(createDropGate);

  // A target only means something while a drag runs.
  const dragging = draggingTask !== null || draggedId !== null;
  const [wasDragging, setWasDragging] = useState(dragging);
  if (wasDragging !== dragging) {
    setWasDragging(dragging);
    if (!dragging) setTarget(null);
  }

  const latest = useRef({ snapshot, dayWindow, draggingTask });
  useEffect(() => {
    latest.current = { snapshot, dayWindow, draggingTask };
  });
  // Drag events come faster than renders: a drop reads what the last events set, not what was
  // last drawn.
  const moving = useRef<{ id: string | null; target: DropTarget | null }>({
    id: null,
    target: null,
  });

  const aim = (next: DropTarget) => {
    moving.current.target = next;
    setTarget((current) => (sameTarget(current, next) ? current : next));
  };
  const clear = () => {
    moving.current = { id: null, target: null };
    setDraggedId(null);
    setTarget(null);
  };

  /** A drag the list takes: one of its items (over another row) or a task from the panel. */
  const accepts = (event: DragEvent, rowId?: string) => {
    const dragged = moving.current.id ?? latest.current.draggingTask?.id ?? null;
    if (dragged === null && !event.dataTransfer.types.includes(TASK_DRAG_TYPE)) return false;
    return rowId === undefined || dragged !== rowId;
  };

  /** The slot a drop at `drop` gives the task `id`, or null when that part takes no task. */
  function place(
    drop: DropTarget,
    id: string,
    item: CalendarItem | undefined,
    panel: DraggedTask | null,
  ) {
    const { snapshot: current, dayWindow: window } = latest.current;
    const day = new Date(drop.day);
    const part = DAY_PARTS.find((candidate) => candidate.key === drop.part);
    const area = part && partWindow(day, part, window);
    if (!area) return null;
    let durationMs: number;
    let oldStart: Date | null;
    if (item) {
      durationMs = item.end.getTime() - item.start.getTime();
      oldStart = item.start;
    } else {
      const task = current.tasks.find((candidate) => candidate.id === id);
      const dragged = panel ?? (task ? draggedTaskFrom(task) : null);
      durationMs = dragged?.scheduleDurationMs ?? (dragged?.estimateMinutes ?? 30) * MINUTE_MS;
      oldStart = task?.schedule ? new Date(task.schedule.startDate) : null;
    }
    return placeDrop({
      partItems: itemsByPart(current.items, day)[drop.part],
      draggedId: id,
      targetIndex: drop.index,
      window: area,
      durationMs,
      oldStart,
    });
  }

  const allowMove = (event: DragEvent) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
  };

  return {
    draggedId,
    target,
    startDrag(item: CalendarItem, event: DragEvent) {
      const task = latest.current.snapshot.tasks.find((candidate) => candidate.id === item.id);
      moving.current = { id: item.id, target: null };
      setDraggedId(item.id);
      setDraggingTask(draggedFrom(item, task));
      event.dataTransfer.setData("text/plain", item.id);
      event.dataTransfer.setData(TASK_DRAG_TYPE, item.id);
      event.dataTransfer.effectAllowed = "move";
      setTransparentDragImage(event.dataTransfer);
    },
    endDrag() {
      clear();
      setDraggingTask(null);
    },
    /** Over a row: before it in its upper half, after it in its lower half. */
    overRow(
      event: DragEvent<HTMLElement>,
      row: { day: number; part: DayPartKey; index: number; id: string },
    ) {
      if (!accepts(event, row.id)) return;
      allowMove(event);
      const box = event.currentTarget.getBoundingClientRect();
      const lower = event.clientY > box.top + box.height / 2;
      aim({ day: row.day, part: row.part, index: row.index + (lower ? 1 : 0) });
    },
    /** Over an empty part's row: the drop goes to the top. */
    overEmptyPart(event: DragEvent, day: number, part: DayPartKey) {
      if (!accepts(event)) return;
      allowMove(event);
      aim({ day, part, index: 0 });
    },
    /** Around the rows: the drop goes where the line already is. */
    overArea(event: DragEvent) {
      if (accepts(event)) allowMove(event);
    },
    drop(event: DragEvent) {
      event.preventDefault();
      event.stopPropagation();
      const { target: drop, id: itemId } = moving.current;
      const panel = itemId ? null : latest.current.draggingTask;
      const { snapshot: current } = latest.current;
      clear();
      setDraggingTask(null);
      const id = itemId ?? panel?.id ?? (event.dataTransfer.getData(TASK_DRAG_TYPE) || null);
      if (!drop || !id) return;
      const item = itemId ? current.items.find((candidate) => candidate.id === itemId) : undefined;
      gate.pass(async () => {
        const slot = place(drop, id, item, panel);
        if (slot) await dropIntoSlot(deps, current, id, slot);
      });
    },
  };
}

export type ListDragControls = ReturnType<typeof useListDrag>;
