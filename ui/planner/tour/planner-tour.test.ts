import { describe, expect, it } from "vitest";
import {
  INITIAL_PLANNER_TOUR,
  itemsCreatedSince,
  plannerTourReducer,
  tourRunning,
  type PlannerTourEvent,
  type PlannerTourState,
} from "./planner-tour";
import { TOUR_PREFILL, type TourStepId } from "./tour-steps";

const at = (step: TourStepId | null, more: Partial<PlannerTourState> = {}): PlannerTourState => ({
  ...INITIAL_PLANNER_TOUR,
  step,
  ...more,
});

const run = (state: PlannerTourState, ...events: PlannerTourEvent[]) =>
  events.reduce(plannerTourReducer, state);

describe("advancing the planner's tour", () => {
  it.each([
    ["estimate-drafts", "schedule-drafts"],
    ["tasks-overview", "task-play"],
  ] as const)("from %s goes to %s", (from, to) => {
    expect(run(at(from), { type: "advance" }).step).toBe(to);
  });

  it("from the assistant's field hands it the tasks to write and waits for the drafts", () => {
    const next = run(at("agent-input"), { type: "advance" });
    expect(next).toMatchObject({ step: null, waitingForDrafts: true, prefill: TOUR_PREFILL });
    expect(tourRunning(next)).toBe(true);
  });

  it("from the scheduling button waits for the slots of the approved drafts", () => {
    expect(run(at("schedule-drafts"), { type: "advance" })).toMatchObject({
      step: null,
      waitingForSchedule: true,
    });
  });

  it("from the play button finishes the planner's part", () => {
    const next = run(at("task-play", { tourItems: new Set(["a"]) }), { type: "advance" });
    expect(next).toMatchObject({ step: null, tourItems: null });
    expect(tourRunning(next)).toBe(false);
  });

  it.each([null, "agent-toggle", "task-complete", "next-task-close"] as const)(
    "from %s changes nothing",
    (from) => {
      const state = at(from);
      expect(run(state, { type: "advance" })).toBe(state);
    },
  );
});

describe("the steps the page notices by itself", () => {
  it("moves from the menu's switch to the field once the assistant is open", () => {
    expect(run(at("agent-toggle"), { type: "assistant-open" }).step).toBe("agent-input");
    expect(run(at("estimate-drafts"), { type: "assistant-open" }).step).toBe("estimate-drafts");
  });

  it("goes straight to the field when started with the assistant open", () => {
    expect(run(INITIAL_PLANNER_TOUR, { type: "start" }, { type: "assistant-open" }).step).toBe(
      "agent-input",
    );
  });

  it("points at the first estimate once drafts show, remembering the entries already there", () => {
    const next = run(at(null, { waitingForDrafts: true }), {
      type: "drafts-shown",
      itemIds: ["old-1", "old-2"],
    });
    expect(next).toMatchObject({ step: "estimate-drafts", waitingForDrafts: false });
    expect([...next.before!]).toEqual(["old-1", "old-2"]);
    // Only while waiting: drafts of a later conversation do not restart the step.
    expect(run(at(null), { type: "drafts-shown", itemIds: [] }).step).toBeNull();
  });

  it.each([
    ["estimate-drafts", "estimate-menu-shown", "estimate-45"],
    ["schedule-drafts", "estimate-menu-shown", "schedule-drafts"],
    ["schedule-drafts", "schedule-menu-shown", "schedule-today"],
    // Scheduling without sizing first skips the estimate.
    ["estimate-drafts", "schedule-menu-shown", "schedule-today"],
    ["estimate-45", "schedule-menu-shown", "schedule-today"],
    ["tasks-overview", "schedule-menu-shown", "tasks-overview"],
  ] as const)("at %s, on %s, is at %s", (from, type, to) => {
    expect(run(at(from), { type }).step).toBe(to);
  });

  // The option may be clicked before its menu's step has shown, or after.
  it.each([
    ["estimate-drafts", "estimate-option-45", "schedule-drafts"],
    ["estimate-45", "estimate-option-45", "schedule-drafts"],
    ["schedule-drafts", "estimate-option-45", "schedule-drafts"],
    ["estimate-drafts", "schedule-option-today", null],
    ["estimate-45", "schedule-option-today", null],
    ["schedule-drafts", "schedule-option-today", null],
    ["schedule-today", "schedule-option-today", null],
    ["tasks-overview", "schedule-option-today", "tasks-overview"],
    ["schedule-drafts", "task-play", "schedule-drafts"],
  ] as const)("at %s, a click on %s leaves it at %s", (from, option, to) => {
    const next = run(at(from), { type: "option-chosen", option });
    expect(next.step).toBe(to);
    expect(next.waitingForSchedule).toBe(option === "schedule-option-today" && to === null);
  });

  it("once the slots settle, points at the entries it created and no others", () => {
    const next = run(at(null, { waitingForSchedule: true, before: new Set(["old"]) }), {
      type: "schedule-settled",
      items: [{ id: "old" }, { id: "new-1" }, { id: "g", isGoogleEvent: true }, { id: "new-2" }],
    });
    expect(next).toMatchObject({ step: "tasks-overview", waitingForSchedule: false });
    expect([...next.tourItems!]).toEqual(["new-1", "new-2"]);
  });
});

describe("starting, finishing and cleaning up", () => {
  it("a restart forgets both waits and what the last run recorded", () => {
    const next = run(at(null, { waitingForSchedule: true, before: new Set(["x"]) }), {
      type: "start",
    });
    expect(next).toMatchObject({
      step: "agent-toggle",
      waitingForDrafts: false,
      waitingForSchedule: false,
      before: null,
    });
  });

  it("finishing stops every wait and drops the tour's entries", () => {
    const next = run(at("tasks-overview", { tourItems: new Set(["a"]) }), { type: "finish" });
    expect(tourRunning(next)).toBe(false);
    expect(next.tourItems).toBeNull();
  });

  it("after a clean-up asks for a new conversation each time, and shows the toast until hidden", () => {
    const once = run(INITIAL_PLANNER_TOUR, { type: "cleaned-up" });
    expect(once).toMatchObject({ newConversation: 1, toast: true });
    expect(run(once, { type: "toast-hidden" }, { type: "cleaned-up" }).newConversation).toBe(2);
    expect(run(once, { type: "toast-hidden" }).toast).toBe(false);
  });

  it("the assistant taking the text clears it", () => {
    expect(run(at("agent-input"), { type: "advance" }, { type: "prefill-consumed" }).prefill).toBe(
      undefined,
    );
  });
});

describe("the entries a tour created", () => {
  it("are all non-Google entries when nothing was recorded before", () => {
    expect([...itemsCreatedSince([{ id: "a" }, { id: "g", isGoogleEvent: true }], null)]).toEqual([
      "a",
    ]);
  });
});
