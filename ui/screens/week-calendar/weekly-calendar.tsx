import {
  useCallback,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type Ref,
} from "react";
import { useTaskDrag } from "@/planner/drag/use-task-drag";
import { weekDays, weekRange } from "@/planner/helpers/week-range";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { DayColumn } from "./day-column";
import { weekItems, type WeekItems } from "./day-items";
import type { EventMenuCallbacks } from "./event-menu-actions";
import { EventMenu } from "./event-menu";
import { GRID_HEIGHT, SLOT_HEIGHT, TIME_COLUMN_WIDTH } from "./grid-geometry";
import { createGridStores, GridStoresContext, NO_SELECTION } from "./grid-stores";
import type { Point } from "./menu-placement";
import { NowMark } from "./now-mark";
import { TimeColumn } from "./time-column";
import {
  useGridPointer,
  type GridPointerCallbacks,
  type GridPointerContext,
} from "./use-grid-pointer";
import { WeekHeader } from "./week-header";

export interface WeeklyCalendarHandle {
  /** Removes the active and the kept selection and reports that to `onSelectionChange`. */
  clearSelection(): void;
}

export interface WeeklyCalendarProps extends GridPointerCallbacks, EventMenuCallbacks {
  events: readonly CalendarItem[];
  isLoading?: boolean;
  /** Cards marked for the guided tour. */
  tourEventIds?: ReadonlySet<string>;
  /** Sunday 00:00 and Saturday 23:59:59.999 of the week now shown. */
  onWeekChange?(start: Date, end: Date): void;
  /** The clock; the current week and the time mark follow it. */
  now?: () => Date;
  ref?: Ref<WeeklyCalendarHandle>;
}

const systemClock = () => new Date();

/**
 * The week's items by day, recomputed when the list or the week changes, each time from the
 * previous result so that whatever did not change keeps its identity (see `weekItems`).
 */
function useWeekItems(events: readonly CalendarItem[], days: readonly Date[]): WeekItems {
  const [kept, setKept] = useState(() => ({ events, days, items: weekItems(events, days, null) }));
  if (kept.events === events && kept.days === days) return kept.items;
  const items = weekItems(events, days, kept.items);
  setKept({ events, days, items });
  return items;
}

// A line under every slot that ends a full hour.
const HOUR_LINES = {
  backgroundImage: `repeating-linear-gradient(to bottom, transparent 0 ${2 * SLOT_HEIGHT - 1}px, color-mix(in srgb, var(--color-line) 60%, transparent) ${2 * SLOT_HEIGHT - 1}px ${2 * SLOT_HEIGHT}px)`,
};

/**
 * The week as a time grid: the items as cards, the current time, and gestures reported to the
 * owner — moving and resizing cards, selecting a range, dropping a dragged task, and the event
 * menu's actions. It changes no data itself.
 */
export function WeeklyCalendar({
  events,
  isLoading = false,
  tourEventIds,
  onWeekChange,
  now = systemClock,
  ref,
  ...callbacks
}: WeeklyCalendarProps) {
  const [offset, setOffset] = useState(0);
  const [menu, setMenu] = useState<{ id: string; point: Point } | null>(null);
  const [columnWidth, setColumnWidth] = useState(0);
  const [stores] = useState(createGridStores);
  const body = useRef<HTMLDivElement>(null);
  const drag = useTaskDrag();

  const range = useMemo(() => weekRange(now(), offset), [now, offset]);
  const days = useMemo(() => weekDays(range.start), [range]);
  const today = days.find((day) => day.toDateString() === now().toDateString()) ?? null;

  const items = useWeekItems(events, days);

  const reportWeek = useRef(onWeekChange);
  useLayoutEffect(() => {
    reportWeek.current = onWeekChange;
  });
  useEffect(() => {
    reportWeek.current?.(range.start, range.end);
  }, [range]);

  const openMenu = useCallback((id: string, point: Point) => setMenu({ id, point }), []);
  const context = useRef<GridPointerContext>(null as unknown as GridPointerContext);
  useLayoutEffect(() => {
    context.current = {
      callbacks,
      events,
      items,
      days,
      menuOpen: menu !== null,
      draggingTask: drag.draggingTask,
      dragPreview: drag.dragPreview,
      setDraggingTask: drag.setDraggingTask,
      setDragPreview: drag.setDragPreview,
      openMenu,
    };
  });
  const pointer = useGridPointer(body, context, stores);

  useImperativeHandle(
    ref,
    () => ({
      clearSelection() {
        stores.selection.set(NO_SELECTION);
        context.current.callbacks.onSelectionChange?.(null, null);
      },
    }),
    [stores],
  );

  useLayoutEffect(() => {
    const element = body.current;
    if (!element) return;
    const measure = () => setColumnWidth((element.clientWidth - TIME_COLUMN_WIDTH) / 7);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const menuItem = menu ? items.byId.get(menu.id) : undefined;
  const closeMenu = useCallback(() => setMenu(null), []);

  return (
    <GridStoresContext.Provider value={stores}>
      <section
        aria-label="Calendário da semana"
        className="relative overflow-clip rounded-2xl border border-line/50 bg-surface/70 shadow-lg shadow-black/30 select-none"
        {...pointer.frame}
      >
        <WeekHeader days={days} offset={offset} today={today} onOffset={setOffset} />
        <div
          ref={body}
          data-testid="week-grid"
          className="relative grid touch-none"
          style={{
            gridTemplateColumns: `${TIME_COLUMN_WIDTH}px repeat(7, minmax(0, 1fr))`,
            height: GRID_HEIGHT,
            ...HOUR_LINES,
          }}
          {...pointer.body}
        >
          <TimeColumn />
          {days.map((day, column) => (
            <DayColumn
              key={column}
              day={day}
              column={column}
              items={items.days[column]}
              isLoading={isLoading}
              columnWidth={columnWidth}
              tourEventIds={tourEventIds}
            />
          ))}
          <NowMark weekStart={range.start} now={now} />
        </div>
      </section>
      {menu && menuItem && (
        <EventMenu
          item={menuItem}
          x={menu.point.x}
          y={menu.point.y}
          onClose={closeMenu}
          now={now}
          {...callbacks}
        />
      )}
    </GridStoresContext.Provider>
  );
}
