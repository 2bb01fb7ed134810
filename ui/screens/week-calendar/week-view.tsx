import { useCallback, useMemo, useRef, useState } from "react";
import type { Category } from "@/api/records/category-records";
import type { EventType } from "@/api/records/event-types";
import type { Task } from "@/api/records/task-records";
import type { NewEventForm, Selection } from "@/planner/operations/new-event-operations";
import type { CalendarItem } from "@/planner/store/calendar-item";
import type { Point } from "./menu-placement";
import { categoryDotColor, categoryNames, DEFAULT_CATEGORY, EMPTY_FORM } from "./new-event-form";
import { NewEventPopover } from "./new-event-popover";
import {
  WeeklyCalendar,
  type WeeklyCalendarHandle,
  type WeeklyCalendarProps,
} from "./weekly-calendar";

export interface WeekViewProps extends Omit<
  WeeklyCalendarProps,
  "ref" | "onSelectionChange" | "onTimeRangeSelect" | "events"
> {
  events: readonly CalendarItem[];
  tasks: readonly Task[];
  categories: readonly Category[];
  eventTypes: readonly EventType[];
  /** Creates what the "Novo evento" form describes over the selection. */
  onCreateFromSelection(form: NewEventForm, selection: Selection): Promise<void>;
}

/**
 * The planner's calendar mode: the week grid, and the "Novo evento" card that a range selected
 * on it opens.
 */
export function WeekView({
  tasks,
  categories,
  eventTypes,
  onCreateFromSelection,
  ...grid
}: WeekViewProps) {
  const calendar = useRef<WeeklyCalendarHandle>(null);
  const [selection, setSelection] = useState<Selection | null>(null);
  const [point, setPoint] = useState<Point | null>(null);
  const [form, setForm] = useState<NewEventForm>(EMPTY_FORM);
  const [creating, setCreating] = useState(false);
  const running = useRef(false);

  const names = useMemo(() => categoryNames(tasks, grid.events), [tasks, grid.events]);
  // When the offered names change and no longer hold the form's category, it returns to "Geral".
  const namesKey = names.join("\n");
  const [seenNames, setSeenNames] = useState(namesKey);
  if (seenNames !== namesKey) {
    setSeenNames(namesKey);
    if (!names.includes(form.category)) setForm({ ...form, category: DEFAULT_CATEGORY });
  }

  const onTimeRangeSelect = useCallback((start: Date, end: Date, at: Point) => {
    setSelection({ start, end });
    setPoint(at);
  }, []);
  const onSelectionChange = useCallback(
    (next: { startDate: Date; endDate: Date } | null, at: Point | null) => {
      setSelection(next && { start: next.startDate, end: next.endDate });
      setPoint(at);
    },
    [],
  );

  const close = useCallback(() => {
    setSelection(null);
    setPoint(null);
    calendar.current?.clearSelection();
  }, []);

  async function create() {
    if (!form.title.trim() || !selection || running.current) return;
    running.current = true;
    setCreating(true);
    const kept = { form, selection };
    setForm(EMPTY_FORM);
    close();
    try {
      await onCreateFromSelection(kept.form, kept.selection);
    } finally {
      running.current = false;
      setCreating(false);
    }
  }

  return (
    <>
      <div className="px-[1.5rem] pb-[1.5rem]">
        <WeeklyCalendar
          {...grid}
          ref={calendar}
          onTimeRangeSelect={onTimeRangeSelect}
          onSelectionChange={onSelectionChange}
        />
      </div>
      {selection && point && (
        <NewEventPopover
          selection={selection}
          point={point}
          form={form}
          onForm={(change) => setForm((current) => ({ ...current, ...change }))}
          creating={creating}
          categoryNames={names}
          dotColor={(name) => categoryDotColor(name, categories, eventTypes)}
          onSelection={setSelection}
          onCreate={() => void create()}
          onClose={close}
        />
      )}
    </>
  );
}
