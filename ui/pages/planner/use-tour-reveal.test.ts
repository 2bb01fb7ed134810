import { renderHook } from "@testing-library/react";
import type { TourStepId } from "@/planner/tour/tour-steps";
import type { PlannerLayout } from "./planner-layout";
import type { ViewMode } from "./planner-preferences";
import { useTourReveal } from "./use-tour-reveal";

const WIDE: PlannerLayout = { panel: "beside", assistant: "beside" };
const NARROW: PlannerLayout = { panel: "button", assistant: "drawer" };

function reveal(step: TourStepId, layout: PlannerLayout, viewMode: ViewMode) {
  const calls = {
    setViewMode: vi.fn(),
    showToday: vi.fn(),
    setPanelOpen: vi.fn(),
    setAssistantOpen: vi.fn(),
  };
  renderHook(() => useTourReveal({ step, layout, viewMode, ...calls }));
  return calls;
}

describe("laying the page out for the tour's next target", () => {
  it("opens the folded task panel for the overview, and closes the assistant's drawer over it", () => {
    const calls = reveal("tasks-overview", NARROW, "list");
    expect(calls.setPanelOpen).toHaveBeenCalledWith(true);
    expect(calls.setAssistantOpen).toHaveBeenCalledWith(false);
  });

  it("leaves a panel and an assistant that sit beside the planner alone for the overview", () => {
    const calls = reveal("tasks-overview", WIDE, "grid");
    expect(calls.setPanelOpen).not.toHaveBeenCalled();
    expect(calls.setAssistantOpen).not.toHaveBeenCalled();
    expect(calls.setViewMode).not.toHaveBeenCalled();
  });

  it.each([
    ["the calendar", WIDE, "grid", "list"],
    ["a narrow window's list", NARROW, "list", null],
  ] as const)("shows today's list for the play step from %s", (_, layout, view, switched) => {
    const calls = reveal("task-play", layout, view);
    if (switched) expect(calls.setViewMode).toHaveBeenCalledWith(switched);
    else expect(calls.setViewMode).not.toHaveBeenCalled();
    expect(calls.showToday).toHaveBeenCalled();
    expect(calls.setPanelOpen).toHaveBeenCalledWith(false);
    if (layout.assistant === "drawer") expect(calls.setAssistantOpen).toHaveBeenCalledWith(false);
    else expect(calls.setAssistantOpen).not.toHaveBeenCalled();
  });
});
