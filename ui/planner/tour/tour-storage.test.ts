import { beforeEach, describe, expect, it } from "vitest";
import {
  readTourFlag,
  readTourProgress,
  storeTourFlag,
  storeTourHandover,
  storeTourProgress,
  takeStaleTourHandover,
  takeTourHandover,
  TOUR_HANDOVER_KEY,
} from "./tour-storage";

const storage = () => window.localStorage;
const at = (iso: string) => new Date(iso);

beforeEach(() => window.localStorage.clear());

describe("the stored flag", () => {
  it("is per user, and unknown when the storage cannot be read", () => {
    storeTourFlag("u1", storage);
    expect(readTourFlag("u1", storage)).toBe("done");
    expect(readTourFlag("u2", storage)).toBe("not-done");
    expect(window.localStorage.getItem("calendar_tour_completed_v1:u1")).toBe("true");
    const forbidden = () => {
      throw new DOMException("denied", "SecurityError");
    };
    expect(readTourFlag("u1", forbidden)).toBe("unknown");
    expect(() => storeTourFlag("u1", forbidden)).not.toThrow();
  });
});

describe("a run's progress", () => {
  it("reads back what was stored, and nothing for a garbled record", () => {
    storeTourProgress("u1", { before: ["a"], taskIds: null }, storage);
    expect(readTourProgress("u1", storage)).toEqual({ before: ["a"], taskIds: null });
    window.localStorage.setItem("calendar_tour_progress_v1:u1", "{");
    expect(readTourProgress("u1", storage)).toBeNull();
  });
});

describe("the hand-over to the focus window", () => {
  it.each([
    ["taken 59 s later", "2026-03-10T15:00:59Z", ["t1"]],
    ["taken 61 s later (no tour runs any more)", "2026-03-10T15:01:01Z", null],
    ["dated in the future", "2026-03-10T14:59:00Z", null],
  ])("%s", (_, now, expected) => {
    storeTourHandover(["t1"], at("2026-03-10T15:00:00Z"), storage);
    expect(takeTourHandover(at(now), storage)).toEqual(expected);
    expect(window.localStorage.getItem(TOUR_HANDOVER_KEY)).toBeNull();
  });

  it("is handed back to the planner only once it is stale", () => {
    storeTourHandover(["t1", "t2"], at("2026-03-10T15:00:00Z"), storage);
    expect(takeStaleTourHandover(at("2026-03-10T15:00:30Z"), storage)).toBeNull();
    expect(takeStaleTourHandover(at("2026-03-10T15:02:00Z"), storage)).toEqual(["t1", "t2"]);
    expect(takeStaleTourHandover(at("2026-03-10T15:02:00Z"), storage)).toBeNull();
  });
});
