import { readDayCount, readPanelWidth, readViewMode, writePreference } from "./planner-preferences";

const storeWith = (value: string | null) => ({
  getItem: () => value,
  setItem: () => {},
});
const broken = {
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {
    throw new Error("denied");
  },
};

describe("stored planner preferences", () => {
  it.each([
    ["grid", "grid"],
    ["Grid", "list"],
    ["list", "list"],
    [null, "list"],
  ])("view mode %j reads as %s", (stored, expected) => {
    expect(readViewMode(storeWith(stored))).toBe(expected);
  });

  it.each([
    ["1", 1],
    ["4", 4],
    ["5", 5],
    ["2", 3],
    ["abc", 3],
    [null, 3],
  ])("day count %j reads as %d", (stored, expected) => {
    expect(readDayCount(storeWith(stored))).toBe(expected);
  });

  it.each([
    ["1000", 720],
    ["100", 300],
    ["455.5", 455.5],
    ["", 380],
    ["wide", 380],
    [null, 380],
  ])("panel width %j reads as %d", (stored, expected) => {
    expect(readPanelWidth(storeWith(stored))).toBe(expected);
  });

  it("falls back to the defaults when the store cannot be used", () => {
    expect([readViewMode(broken), readDayCount(broken), readPanelWidth(broken)]).toEqual([
      "list",
      3,
      380,
    ]);
    expect(() => writePreference(broken, "day_list_count", "5")).not.toThrow();
  });
});
