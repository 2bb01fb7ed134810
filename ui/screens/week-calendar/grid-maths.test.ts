import type { DraggedTask } from "@/planner/drag/dragged-task";
import { weekDays } from "@/planner/helpers/week-range";
import { cardBox, effectiveEnd, yOf } from "./grid-geometry";
import {
  dayChange,
  movedSpan,
  passedClickThreshold,
  resizedEdge,
  timeChangeMinutes,
} from "./gesture-maths";
import { overlapLayout } from "./overlap-layout";
import { clipToDay, dropSpan, selectionRange, slotAt, slotInstant } from "./slot-maths";

// Wednesday 16 December 2026, local time: the tests hold in any zone.
const at = (hh: number, mm = 0, day = 16) => new Date(2026, 11, day, hh, mm);
const hhmm = (date: Date) =>
  `${date.getDate()} ${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
const item = (id: string, start: Date, end: Date) => ({ id, start, end });

describe("a card's place on the day", () => {
  it.each([
    ["09:00 to 10:00", at(9), at(10), 432, 48],
    ["a 10-minute item takes the 15-minute minimum", at(14), at(14, 10), 672, 12],
    ["an item past midnight gets the minimum on its start day", at(23), at(1, 0, 17), 1104, 12],
    ["00:00 to 00:30", at(0), at(0, 30), 0, 24],
  ])("%s", (_, start, end, top, height) => {
    expect(cardBox({ start, end })).toEqual({ top, height });
  });

  it("counts a 10-minute item as 15 minutes", () => {
    expect(effectiveEnd({ start: at(14), end: at(14, 10) })).toEqual(at(14, 15));
    expect(effectiveEnd({ start: at(14), end: at(15) })).toEqual(at(15));
    expect(yOf(at(13, 45))).toBe(660);
  });
});

describe("side-by-side placement", () => {
  const first = item("first", at(9), at(10));
  const second = item("second", at(9, 30), at(10, 30));
  const third = item("third", at(10), at(11));

  it("puts two overlapping items at half width each", () => {
    expect(Object.fromEntries(overlapLayout([second, first]))).toEqual({
      first: { index: 0, count: 2 },
      second: { index: 1, count: 2 },
    });
  });

  it("gives each of three chained items its own group", () => {
    // The third starts as the first ends: the first's group is unchanged, the second sees all.
    expect(Object.fromEntries(overlapLayout([first, second, third]))).toEqual({
      first: { index: 0, count: 2 },
      second: { index: 1, count: 3 },
      third: { index: 1, count: 2 },
    });
  });

  it("places the later-ending of two same-start items on the left", () => {
    const short = item("short", at(9), at(9, 30));
    const long = item("long", at(9), at(11));
    expect(Object.fromEntries(overlapLayout([short, long]))).toEqual({
      long: { index: 0, count: 2 },
      short: { index: 1, count: 2 },
    });
  });

  it("lets a 10-minute item overlap what starts within its 15 minutes", () => {
    const tiny = item("tiny", at(9), at(9, 10));
    const next = item("next", at(9, 12), at(9, 40));
    expect(overlapLayout([tiny, next]).get("tiny")).toEqual({ index: 0, count: 2 });
  });
});

describe("moving and resizing", () => {
  it.each([
    [30, 40],
    [31, 40],
    [1, 0],
    [2, 5], // 2.5 minutes: an exact half goes to the later time
    [-2, 0], // −2.5 minutes: the later time is 0
    [-30, -35], // −37.5 minutes
    [24, 30],
  ])("a travel of %d px changes the time by %d minutes", (dy, minutes) => {
    expect(timeChangeMinutes(dy)).toBe(minutes);
  });

  it.each([
    [51, 1],
    [50, 1], // an exact half goes to the later day
    [-50, 0],
    [-51, -1],
    [249, 2],
  ])("a sideways travel of %d px on an 800 px calendar moves %d days", (dx, days) => {
    expect(dayChange(dx, 800)).toBe(days);
  });

  it.each([
    [3, 3, false],
    [4, 0, true],
    [0, -4, true],
  ])("a travel of (%d, %d) passes the click threshold: %s", (dx, dy, passed) => {
    expect(passedClickThreshold(dx, dy)).toBe(passed);
  });

  it("moves both ends by the time and the day change", () => {
    const moved = movedSpan({ start: at(9), end: at(10) }, 101, 48, 800);
    expect([hhmm(moved.start), hhmm(moved.end)]).toEqual(["17 10:00", "17 11:00"]);
  });

  it("resizes one edge and refuses to end at or before the start", () => {
    const span = { start: at(9), end: at(10) };
    expect(resizedEdge(span, "bottom", 24)).toEqual({ end: at(10, 30) });
    expect(resizedEdge(span, "top", -24)).toEqual({ start: at(8, 30) });
    expect(resizedEdge(span, "bottom", -48)).toBeNull();
    expect(resizedEdge(span, "top", 48)).toBeNull();
    expect(resizedEdge(span, "bottom", -44)).toEqual({ end: at(9, 5) });
  });
});

describe("slots under the pointer", () => {
  // Time column 56 px and seven columns of 100 px.
  const grid = { left: 10, top: 100, width: 756 };
  const days = weekDays(new Date(2026, 11, 13));

  it.each([
    ["the upper half of 14:00 on Wednesday", 10 + 56 + 350, 100 + 672, "16 14:00"],
    ["11 px into the 14:00 slot", 10 + 56 + 350, 100 + 672 + 11, "16 14:00"],
    ["12 px into the 14:00 slot", 10 + 56 + 350, 100 + 672 + 12, "16 14:15"],
    ["the first slot of Sunday", 10 + 56, 100, "13 00:00"],
    ["the last half of Saturday", 10 + 755, 100 + 1151, "19 23:45"],
  ])("%s", (_, x, y, expected) => {
    const point = slotAt(grid, x, y);
    expect(point && hhmm(slotInstant(days, point))).toBe(expected);
  });

  it.each([
    ["over the time column", 10 + 30, 300],
    ["above the grid", 200, 99],
    ["below the grid", 200, 100 + 1152],
    ["right of the grid", 10 + 756, 300],
  ])("gives nothing %s", (_, x, y) => {
    expect(slotAt(grid, x, y)).toBeNull();
  });
});

describe("a finished selection", () => {
  it.each([
    ["a click is 30 minutes long", at(14), at(14), "16 14:00", "16 14:30"],
    ["a click in a lower half", at(14, 15), at(14, 15), "16 14:15", "16 14:45"],
    ["a drag down", at(14), at(15, 30), "16 14:00", "16 15:30"],
    ["a drag up is ordered", at(15, 30), at(14), "16 14:00", "16 15:30"],
  ])("%s", (_, anchor, end, start, finish) => {
    const range = selectionRange(anchor, end);
    expect([hhmm(range.start), hhmm(range.end)]).toEqual([start, finish]);
  });

  it.each([
    ["inside the day", at(14), at(15, 30), 16, [672, 744]],
    ["reversed", at(15, 30), at(14), 16, [672, 744]],
    ["from the day before", at(22, 0, 15), at(1, 0, 16), 16, [0, 48]],
    ["up to the next midnight", at(22), at(0, 0, 17), 16, [1056, 1152]],
    ["on another day", at(14), at(15), 17, null],
    ["ending at this day's midnight", at(23, 0, 15), at(0, 0, 16), 16, null],
  ])("drawn on one day: %s", (_, start, end, day, expected) => {
    const clip = clipToDay({ start, end }, new Date(2026, 11, day));
    expect(clip && [clip.top, clip.bottom]).toEqual(expected);
  });
});

describe("where a dragged task lands", () => {
  const dragged = (changes: Partial<DraggedTask>): DraggedTask => ({
    id: "task-1",
    title: "Relatório",
    categoryId: null,
    group: "Trabalho",
    estimateMinutes: 45,
    scheduleId: null,
    scheduleDurationMs: null,
    ...changes,
  });

  it.each([
    ["for its estimate", dragged({}), "16 10:00"],
    [
      "for the length of its slot",
      dragged({ scheduleId: "s", scheduleDurationMs: 7_200_000 }),
      "16 11:15",
    ],
  ])("%s", (_, task, end) => {
    const span = dropSpan(task, at(9, 15));
    expect([hhmm(span.start), hhmm(span.end)]).toEqual(["16 09:15", end]);
  });
});
