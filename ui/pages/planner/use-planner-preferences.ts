import { useCallback, useState } from "react";
import {
  DAY_COUNT_KEY,
  localStore,
  readDayCount,
  readViewMode,
  VIEW_MODE_KEY,
  writePreference,
  type DayCount,
  type ViewMode,
} from "./planner-preferences";

/** The central view and the list's day count, read once and stored on every change. */
export function usePlannerPreferences() {
  const [viewMode, setViewModeState] = useState<ViewMode>(() => readViewMode(localStore()));
  const [dayCount, setDayCountState] = useState<DayCount>(() => readDayCount(localStore()));

  const setViewMode = useCallback((mode: ViewMode) => {
    setViewModeState(mode);
    writePreference(localStore(), VIEW_MODE_KEY, mode);
  }, []);
  const setDayCount = useCallback((count: DayCount) => {
    setDayCountState(count);
    writePreference(localStore(), DAY_COUNT_KEY, String(count));
  }, []);

  return { viewMode, setViewMode, dayCount, setDayCount };
}
