import { useCallback, useState } from "react";
import {
  clampPanelWidth,
  localStore,
  PANEL_WIDTH_KEY,
  readPanelWidth,
  writePreference,
} from "./planner-preferences";

/** The assistant column's width, read once and stored on every change, always 300…720. */
export function usePanelWidth() {
  const [width, setWidthState] = useState(() => readPanelWidth(localStore()));
  const setWidth = useCallback((next: number) => {
    const clamped = clampPanelWidth(next);
    setWidthState(clamped);
    writePreference(localStore(), PANEL_WIDTH_KEY, String(clamped));
  }, []);
  return { width, setWidth };
}
