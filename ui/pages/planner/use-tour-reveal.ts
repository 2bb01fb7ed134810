import { useEffect, useRef } from "react";
import type { TourStepId } from "@/planner/tour/tour-steps";
import type { PlannerLayout } from "./planner-layout";
import type { ViewMode } from "./planner-preferences";

export interface TourRevealInputs {
  step: TourStepId | null;
  layout: PlannerLayout;
  viewMode: ViewMode;
  setViewMode(mode: ViewMode): void;
  /** Brings today into the list, where the tour's tasks are. */
  showToday(): void;
  setPanelOpen(open: boolean): void;
  setAssistantOpen(open: boolean): void;
}

/**
 * Lays the page out so that the tour's next target is on screen when its step begins: the folded
 * task panel opens for the overview, and the day list (the only view with a play button on the
 * tour's tasks, all of them today's) shows the play step, with no drawer over it.
 */
export function useTourReveal(inputs: TourRevealInputs): void {
  const latest = useRef(inputs);
  useEffect(() => {
    latest.current = inputs;
  });
  const { step } = inputs;
  useEffect(() => {
    const { layout, viewMode, setViewMode, showToday, setPanelOpen, setAssistantOpen } =
      latest.current;
    if (step === "tasks-overview") {
      if (layout.assistant === "drawer") setAssistantOpen(false);
      if (layout.panel === "button") setPanelOpen(true);
    }
    if (step === "task-play") {
      setPanelOpen(false);
      if (layout.assistant === "drawer") setAssistantOpen(false);
      if (viewMode !== "list") setViewMode("list");
      showToday();
    }
  }, [step]);
}
