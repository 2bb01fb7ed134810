import { useContext } from "react";
import { CalendarDataOperationsContext, CalendarDataStateContext } from "./calendar-data-context";
import type { CalendarDataState } from "./calendar-data-state";
import type { CalendarDataOperations } from "./planner-store";

const outside = "useCalendarData must be used within a CalendarDataProvider";

/** The store's operations alone: a component that only acts does not re-render on changes. */
export function useCalendarDataOperations(): CalendarDataOperations {
  const operations = useContext(CalendarDataOperationsContext);
  if (!operations) throw new Error(outside);
  return operations;
}

/** The planner store: its state and its operations. */
export function useCalendarData(): CalendarDataState & CalendarDataOperations {
  const state = useContext(CalendarDataStateContext);
  const operations = useContext(CalendarDataOperationsContext);
  if (!state || !operations) throw new Error(outside);
  return { ...state, ...operations };
}
