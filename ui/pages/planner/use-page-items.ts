import { useCallback, useState } from "react";
import type { CalendarItem } from "@/planner/store/calendar-item";

/**
 * The page's own copy of the calendar items: rebuilt whenever the store's items change, patched
 * locally in between (a status reported by the panel, a slot moved in the focus window).
 */
export function usePageItems(built: CalendarItem[]) {
  const [state, setState] = useState({ source: built, items: built });
  if (state.source !== built) setState({ source: built, items: built });
  const items = state.source === built ? state.items : built;

  const patchItem = useCallback((id: string, patch: Partial<CalendarItem>) => {
    setState((current) => ({
      ...current,
      items: current.items.map((item) => (item.id === id ? { ...item, ...patch } : item)),
    }));
  }, []);

  return { items, patchItem };
}
