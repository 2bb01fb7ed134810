import { useEffect, useState } from "react";

export const PANEL_CLOCK_MS = 30_000;

/**
 * The present for the task panel, which decides by it what is overdue: a steady value between
 * ticks, so the memoised panel is not redrawn on every render of the page, yet never more than
 * half a minute old.
 */
export function usePanelClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), PANEL_CLOCK_MS);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}
