import {
  useRef,
  type DragEvent,
  type KeyboardEvent,
  type MouseEvent,
  type PointerEvent,
  type RefObject,
} from "react";
import type { DraggedTask, DragPreview } from "@/planner/drag/dragged-task";
import type { CalendarItem } from "@/planner/store/calendar-item";
import type { WeekItems } from "./day-items";
import { movedSpan, passedClickThreshold, resizedEdge, type ResizeEdge } from "./gesture-maths";
import type { GridStores } from "./grid-stores";
import type { Point } from "./menu-placement";
import { dropSpan, selectionRange, slotAt, slotInstant, type SlotPoint } from "./slot-maths";

type TimesPatch = Partial<Pick<CalendarItem, "start" | "end">>;

/** What the grid reports to its owner while the pointer works on it. */
export interface GridPointerCallbacks {
  onEventUpdate?(id: string, patch: TimesPatch): void;
  onEventDragEnd?(id: string, item: CalendarItem): void;
  onSelectionChange?(
    selection: { startDate: Date; endDate: Date } | null,
    point: Point | null,
  ): void;
  onTimeRangeSelect?(start: Date, end: Date, point: Point): void;
  onTaskDropOnCalendar?(task: DraggedTask, start: Date, end: Date): void;
}

/** What the pointer handlers read at the moment an event arrives. */
export interface GridPointerContext {
  callbacks: GridPointerCallbacks;
  events: readonly CalendarItem[];
  items: WeekItems;
  days: readonly Date[];
  menuOpen: boolean;
  draggingTask: DraggedTask | null;
  dragPreview: DragPreview | null;
  setDraggingTask(task: DraggedTask | null): void;
  setDragPreview(preview: DragPreview | null): void;
  openMenu(id: string, point: Point): void;
}

interface Press {
  id: string;
  edge: ResizeEdge | null;
  x: number;
  y: number;
  original: CalendarItem;
  width: number;
  /** The last change reported (at first the press's own times), so none is sent twice. */
  last: TimesPatch | null;
}

/** What the press itself stands for: a travel that changes nothing is not reported. */
function unchangedPatch({ edge, original }: Press): TimesPatch {
  if (edge === "top") return { start: original.start };
  if (edge === "bottom") return { end: original.end };
  return { start: original.start, end: original.end };
}

const samePatch = (a: TimesPatch | null, b: TimesPatch) =>
  a !== null && a.start?.getTime() === b.start?.getTime() && a.end?.getTime() === b.end?.getTime();

const samePreview = (a: DragPreview | null, b: DragPreview) =>
  a !== null &&
  a.date.getTime() === b.date.getTime() &&
  a.start.getTime() === b.start.getTime() &&
  a.end.getTime() === b.end.getTime();

/**
 * The grid's pointer work, delegated from its frame: pressing, moving and resizing cards,
 * selecting a range on empty slots, clicks and right-clicks that open the event menu, and
 * tasks dropped from the other views. Positions come from the pointer's coordinates against the
 * grid body's box, never from which element is under the pointer, so WebKitGTK and Chromium agree
 * however their hit testing and pointer-event targets differ.
 */
export function useGridPointer(
  body: RefObject<HTMLElement | null>,
  context: RefObject<GridPointerContext>,
  stores: GridStores,
) {
  const press = useRef<Press | null>(null);
  const selecting = useRef<{ anchor: Date; end: Date } | null>(null);
  // Set once the pointer passed the click threshold; swallows the click that follows.
  const moved = useRef(false);
  // dragenter/dragleave pairs inside the body: at zero the dragged task has left the grid.
  const dragDepth = useRef(0);

  function slotUnder(event: { clientX: number; clientY: number }): SlotPoint | null {
    const element = body.current;
    if (!element) return null;
    const box = element.getBoundingClientRect();
    return slotAt({ left: box.left, top: box.top, width: box.width }, event.clientX, event.clientY);
  }

  const cardOf = (target: EventTarget) =>
    target instanceof Element ? target.closest<HTMLElement>("[data-card-id]") : null;

  function onPointerDown(event: PointerEvent) {
    const now = context.current;
    if (event.button !== 0 || now.menuOpen) return;
    moved.current = false;
    const card = cardOf(event.target);
    if (card) {
      const item = now.items.byId.get(card.dataset.cardId ?? "");
      // A Google event only ever opens the menu.
      if (!item || item.isGoogleEvent) return;
      const edge = (event.target as Element).closest<HTMLElement>("[data-resize]")?.dataset.resize;
      press.current = {
        id: item.id,
        edge: edge === "top" || edge === "bottom" ? edge : null,
        x: event.clientX,
        y: event.clientY,
        original: { ...item },
        width: body.current?.getBoundingClientRect().width ?? 0,
        last: null,
      };
      press.current.last = unchangedPatch(press.current);
      stores.gesture.set({ id: item.id, mode: edge ? "resize" : "move" });
      if (!edge)
        stores.moveTimes.set({ start: item.start, end: item.end, pressedStart: item.start });
      return;
    }
    if (press.current || !body.current?.contains(event.target as Node)) return;
    const point = slotUnder(event);
    if (!point) return;
    const at = slotInstant(now.days, point);
    selecting.current = { anchor: at, end: at };
    stores.selection.set({ active: { start: at, end: at }, persistent: null });
    now.callbacks.onSelectionChange?.(null, null);
  }

  function onPointerMove(event: PointerEvent) {
    if (context.current.menuOpen) return;
    follow(event);
  }

  /** Carries the press or the selection to where the pointer is. */
  function follow(event: PointerEvent) {
    const now = context.current;
    const current = press.current;
    if (current) {
      const dx = event.clientX - current.x;
      const dy = event.clientY - current.y;
      if (passedClickThreshold(dx, dy)) moved.current = true;
      let patch: TimesPatch | null;
      if (current.edge) {
        patch = resizedEdge(current.original, current.edge, dy);
      } else {
        patch = movedSpan(current.original, dx, dy, current.width);
      }
      if (!patch || samePatch(current.last, patch)) return;
      current.last = patch;
      if (!current.edge && patch.start && patch.end) {
        stores.moveTimes.set({
          start: patch.start,
          end: patch.end,
          pressedStart: current.original.start,
        });
      }
      now.callbacks.onEventUpdate?.(current.id, patch);
      return;
    }
    const selection = selecting.current;
    if (!selection) return;
    const point = slotUnder(event);
    if (!point) return;
    const end = slotInstant(now.days, point);
    if (end.getTime() === selection.end.getTime()) return;
    selection.end = end;
    stores.selection.set({ active: { start: selection.anchor, end }, persistent: null });
  }

  /** The button released over the calendar, or the pointer gone from it. */
  function finish(event: PointerEvent) {
    const now = context.current;
    // The engine may coalesce the last motion into the release: where the button came up is
    // where the gesture ends.
    if (event.type === "pointerup") follow(event);
    const current = press.current;
    if (current) {
      press.current = null;
      stores.gesture.set(null);
      stores.moveTimes.set(null);
      const item = now.events.find((candidate) => candidate.id === current.id);
      // The owner may not have drawn the last change yet; what it was told is what it applies.
      if (item)
        now.callbacks.onEventDragEnd?.(
          current.id,
          current.last ? { ...item, ...current.last } : item,
        );
    }
    const selection = selecting.current;
    if (selection) {
      selecting.current = null;
      const range = selectionRange(selection.anchor, selection.end);
      const point = { x: event.clientX, y: event.clientY };
      stores.selection.set({ active: null, persistent: range });
      now.callbacks.onSelectionChange?.({ startDate: range.start, endDate: range.end }, point);
      now.callbacks.onTimeRangeSelect?.(range.start, range.end, point);
    }
  }

  function onClick(event: MouseEvent) {
    if (moved.current) {
      moved.current = false;
      event.stopPropagation();
      return;
    }
    const card = cardOf(event.target);
    if (card)
      context.current.openMenu(card.dataset.cardId ?? "", { x: event.clientX, y: event.clientY });
  }

  function onContextMenu(event: MouseEvent) {
    const card = cardOf(event.target);
    if (!card) return;
    event.preventDefault();
    context.current.openMenu(card.dataset.cardId ?? "", { x: event.clientX, y: event.clientY });
  }

  /** Enter or Space on a focused card opens its menu below it. */
  function onKeyDown(event: KeyboardEvent) {
    if (event.key !== "Enter" && event.key !== " ") return;
    const card = cardOf(event.target);
    if (!card || card !== event.target) return;
    event.preventDefault();
    const box = card.getBoundingClientRect();
    context.current.openMenu(card.dataset.cardId ?? "", { x: box.left, y: box.bottom });
  }

  function dropTarget(event: DragEvent) {
    const task = context.current.draggingTask;
    const point = task && slotUnder(event);
    if (!task || !point) return null;
    const days = context.current.days;
    return { task, day: days[point.day], ...dropSpan(task, slotInstant(days, point)) };
  }

  function onDragOver(event: DragEvent) {
    const target = dropTarget(event);
    if (!target) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    const preview = { date: target.day, start: target.start, end: target.end };
    if (!samePreview(context.current.dragPreview, preview)) context.current.setDragPreview(preview);
  }

  function onDragEnter(event: DragEvent) {
    if (!context.current.draggingTask) return;
    dragDepth.current += 1;
    event.preventDefault();
  }

  function onDragLeave() {
    if (!context.current.draggingTask) return;
    dragDepth.current = Math.max(0, dragDepth.current - 1);
    if (dragDepth.current === 0) context.current.setDragPreview(null);
  }

  function onDrop(event: DragEvent) {
    dragDepth.current = 0;
    const target = dropTarget(event);
    if (!target) return;
    event.preventDefault();
    context.current.callbacks.onTaskDropOnCalendar?.(target.task, target.start, target.end);
    context.current.setDraggingTask(null);
  }

  return {
    frame: {
      onPointerDown,
      onPointerMove,
      onPointerUp: finish,
      onPointerLeave: finish,
      onPointerCancel: finish,
      onClick,
      onContextMenu,
      onKeyDown,
    },
    body: { onDragOver, onDragEnter, onDragLeave, onDrop },
  };
}
