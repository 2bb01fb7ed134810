import { useMemo } from "react";
import { buildCalendarItems } from "./build-calendar-items";
import type { CalendarItem } from "./calendar-item";
import { useCalendarData } from "./use-calendar-data";

/** The planner's calendar items, rebuilt only when one of their five sources changes. */
export function useCalendarItems(): CalendarItem[] {
  const { tasks, schedulesWithoutTasks, googleEvents, categories, series } = useCalendarData();
  return useMemo(
    () => buildCalendarItems(tasks, schedulesWithoutTasks, googleEvents, categories, series),
    [tasks, schedulesWithoutTasks, googleEvents, categories, series],
  );
}
