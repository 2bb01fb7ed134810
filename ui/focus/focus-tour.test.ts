import { describe, expect, it, vi } from "vitest";
import {
  createFocusTour,
  focusTourReducer,
  focusTourStep,
  IDLE_FOCUS_TOUR,
  type FocusTourEvent,
  type FocusTourPhase,
} from "./focus-tour";

const at = (phase: FocusTourPhase) => ({ phase, taskIds: ["t1", "t2"] });

describe("the focus window's tour", () => {
  it.each([
    ["idle", "advance", "idle"],
    ["task-complete", "advance", "awaiting-next"],
    ["awaiting-next", "advance", "awaiting-next"],
    ["next-task-close", "advance", "idle"],
    ["task-complete", "next-shown", "task-complete"],
    ["awaiting-next", "next-shown", "next-task-close"],
    ["task-complete", "ended", "idle"],
    ["awaiting-next", "ended", "idle"],
  ] as const)("in %s, on %s, goes to %s", (from, type, to) => {
    expect(focusTourReducer(at(from), { type } as FocusTourEvent).phase).toBe(to);
  });

  it("starts at the done button with the planner's tasks", () => {
    expect(focusTourReducer(IDLE_FOCUS_TOUR, { type: "handed-over", taskIds: ["a"] })).toEqual({
      phase: "task-complete",
      taskIds: ["a"],
    });
  });

  it.each([
    ["idle", null],
    ["task-complete", "task-complete"],
    ["awaiting-next", null],
    ["next-task-close", "next-task-close"],
  ] as const)("in %s shows the step %s", (phase, step) => {
    expect(focusTourStep(phase)).toBe(step);
  });

  describe("telling the planner to clean up", () => {
    const walk = (...events: FocusTourEvent[]) => {
      const emit = vi.fn(() => Promise.resolve());
      const tour = createFocusTour(emit);
      for (const event of events) tour.dispatch(event);
      return { emit, tour };
    };
    const handedOver: FocusTourEvent = { type: "handed-over", taskIds: ["t1", "t2"] };

    it("happens once, with the tasks, when the last step is clicked", () => {
      const { emit } = walk(
        handedOver,
        { type: "advance" },
        { type: "next-shown" },
        { type: "advance" },
        { type: "ended" },
      );
      expect(emit).toHaveBeenCalledExactlyOnceWith(["t1", "t2"]);
    });

    it("happens when the window closes mid-tour", () => {
      expect(walk(handedOver, { type: "advance" }, { type: "ended" }).emit).toHaveBeenCalledWith([
        "t1",
        "t2",
      ]);
    });

    it("never happens without a tour", () => {
      expect(walk({ type: "ended" }, { type: "advance" }).emit).not.toHaveBeenCalled();
    });
  });
});
