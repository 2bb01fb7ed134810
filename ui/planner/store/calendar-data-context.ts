import { createContext } from "react";
import type { CalendarDataState } from "./calendar-data-state";
import type { CalendarDataOperations } from "./planner-store";

// State and operations travel apart, so components that only act do not re-render on every change.
export const CalendarDataStateContext = createContext<CalendarDataState | undefined>(undefined);
export const CalendarDataOperationsContext = createContext<CalendarDataOperations | undefined>(
  undefined,
);
