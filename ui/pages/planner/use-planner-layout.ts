import { useMemo, useSyncExternalStore } from "react";
import { plannerLayout, type PlannerLayout } from "./planner-layout";

function subscribe(onChange: () => void) {
  window.addEventListener("resize", onChange);
  return () => window.removeEventListener("resize", onChange);
}

// Text, so the page re-renders only when the window crosses one of the layout's widths.
function snapshot() {
  const layout = plannerLayout(window.innerWidth);
  return `${layout.panel} ${layout.assistant}`;
}

/** The layout for the window's current width, followed as the window is resized. */
export function usePlannerLayout(): PlannerLayout {
  const key = useSyncExternalStore(subscribe, snapshot);
  return useMemo(() => {
    const [panel, assistant] = key.split(" ");
    return { panel, assistant } as PlannerLayout;
  }, [key]);
}
