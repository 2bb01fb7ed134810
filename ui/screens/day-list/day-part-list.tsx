import { useMemo, useRef, useState } from "react";
import { useUser } from "@/foundation/user/use-user";
import { useCategoryEditing } from "@/planner/categories/use-category-editing";
import { displayedDays, startOfDay } from "@/planner/helpers/displayed-days";
import { createTaskInSlot, retimeTask } from "@/planner/operations/day-list-operations";
import { findTask, type PlannerSnapshot } from "@/planner/operations/planner-snapshot";
import { changeTaskCategory, renameTask } from "@/planner/operations/task-operations";
import { useOperationDeps } from "@/planner/operations/use-operation-deps";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import { DayColumn } from "./day-column";
import { DayListContext, type DayListControls, type TimeUnderEdit } from "./day-list-context";
import { DAY_PARTS, partWindow, sameDay } from "./day-parts";
import { FloatingLauncher } from "./floating-launcher";
import { isEditable } from "./item-state";
import { afterItemSlot, partFreeSlot } from "./part-slot";
import { retimedSlot } from "./typed-time";
import { useClock } from "./use-clock";
import { useComposer, type CreateInPlace } from "./use-composer";
import { useListDrag } from "./use-list-drag";

export interface DayPartListProps {
  items: CalendarItem[];
  focusDate: Date;
  /** 1, 3, 4 or 5. */
  dayCount: number;
  onToggleCompletion(item: CalendarItem): void;
  onStartTask(item: CalendarItem): void;
  onRemoveFromDay(item: CalendarItem): void;
  /** Opens the assistant; without it the one-day list shows no launcher. */
  onOpenAssistant?(): void;
  /** The guided tour's entries. */
  tourItemIds?: ReadonlySet<string>;
}

const GAPS: Record<number, string> = { 5: "1rem", 4: "1.5rem" };
// Fewer days keep wide gaps, narrowing with the window so three days fit beside the task panel
// in the desktop app's unmaximised 800 px window.
const WIDE_GAP = "clamp(1rem, 4vw - 1rem, 2rem)";
const CLOCK_MS = 30_000;

/**
 * The planner's default view: one to five days side by side, each in morning, afternoon and
 * night, where tasks are typed straight into a free slot, retimed and renamed in place, and
 * reordered by dragging. Every change is the store's, applied at once and undone if refused.
 */
export function DayPartList({
  items,
  focusDate,
  dayCount,
  onToggleCompletion,
  onStartTask,
  onRemoveFromDay,
  onOpenAssistant,
  tourItemIds,
}: DayPartListProps) {
  const { tasks, schedulesWithoutTasks, categories } = useCalendarData();
  const deps = useOperationDeps();
  const { user } = useUser();
  const now = useClock(CLOCK_MS);
  const viewRef = useRef<HTMLDivElement>(null);
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [timeEdit, setTimeEdit] = useState<TimeUnderEdit | null>(null);

  const dayWindow = useMemo(
    () => ({ startTime: user?.startTime, endTime: user?.endTime }),
    [user?.startTime, user?.endTime],
  );
  const snapshot: PlannerSnapshot = useMemo(
    () => ({ tasks, schedulesWithoutTasks, categories, items }),
    [tasks, schedulesWithoutTasks, categories, items],
  );

  const create: CreateInPlace = (place, entry, follow) => {
    let slot;
    if (place.kind === "part") {
      const day = new Date(place.day);
      const part = DAY_PARTS.find((candidate) => candidate.key === place.part);
      const window = part && partWindow(day, part, dayWindow);
      if (!window) return false;
      slot = partFreeSlot(window, entry.estimate, items);
    } else {
      const item = items.find((candidate) => candidate.id === place.itemId);
      if (!item) return false;
      slot = afterItemSlot(item, entry.estimate);
    }
    const chained =
      place.kind === "after"
        ? {
            onPlaced: (id: string) => follow(place.itemId, id),
            onCreated: (from: string, id: string) => follow(from, id),
          }
        : {};
    void createTaskInSlot(deps, snapshot, entry, slot, chained);
    return true;
  };

  const defaultCategory = categories.find((category) => category.isDefault)?.name ?? "Geral";
  const composer = useComposer(defaultCategory, create);
  const categoryMenus = useCategoryEditing(deps, categories, tasks, {
    fromList: { onRename: composer.followRename },
  });
  const drag = useListDrag(deps, snapshot, dayWindow);

  const single = dayCount === 1;
  const controls: DayListControls = {
    now,
    single,
    viewRef,
    categories,
    composer,
    categoryMenus,
    drag,
    renamingId,
    startRename: setRenamingId,
    endRename: () => setRenamingId(null),
    rename(item, text) {
      const title = text.trim();
      const task = findTask(snapshot, item.id);
      if (title === "" || title === item.title || !task) return;
      void renameTask(deps, task, title);
    },
    timeEdit,
    startTimeEdit: setTimeEdit,
    endTimeEdit: () => setTimeEdit(null),
    retime(item, edit, text) {
      if (!isEditable(item)) return;
      const slot = retimedSlot(item, edit.edge, text);
      if (slot) void retimeTask(deps, snapshot, item.id, slot);
    },
    changeCategory(item, name) {
      categoryMenus.close();
      const task = findTask(snapshot, item.id);
      if (name === item.type || !task) return;
      void changeTaskCategory(deps, task, name, categories);
    },
    toggleCompletion: onToggleCompletion,
    start: onStartTask,
    removeFromDay: onRemoveFromDay,
    tourItemIds,
  };

  const days = displayedDays(focusDate, dayCount);
  const today = startOfDay(now);
  const dayEmpty = single && !items.some((item) => sameDay(item.start, days[0]));

  return (
    <DayListContext.Provider value={controls}>
      <div className="relative h-full min-h-0">
        <div
          ref={viewRef}
          data-testid="day-list"
          className="h-full overflow-auto px-[clamp(1rem,2vw,1.5rem)] pt-[0.5rem] pb-[7rem]"
        >
          <div className="flex" style={{ gap: GAPS[dayCount] ?? WIDE_GAP }}>
            {days.map((day) => (
              <DayColumn
                key={day.getTime()}
                day={day}
                items={items}
                today={today}
                withHeading={!single}
                className={single ? "mx-auto w-[80%]" : "flex-1 basis-0"}
              />
            ))}
          </div>
        </div>
        {single && onOpenAssistant && (
          <FloatingLauncher centered={dayEmpty} onLaunch={onOpenAssistant} />
        )}
      </div>
    </DayListContext.Provider>
  );
}
