import { displayedDays, showsDay } from "./displayed-days";

const day = (d: number) => new Date(2026, 11, d);
const dates = (days: Date[]) => days.map((date) => date.getDate());

describe("displayedDays", () => {
  it.each([
    [1, [16]],
    [3, [15, 16, 17]],
    [4, [15, 16, 17, 18]],
    [5, [14, 15, 16, 17, 18]],
  ])("%d days around the 16th", (count, expected) => {
    expect(dates(displayedDays(new Date(2026, 11, 16, 15, 30), count))).toEqual(expected);
  });

  it("crosses a month end on calendar days", () => {
    expect(displayedDays(new Date(2026, 0, 1), 3).map((date) => date.toDateString())).toEqual([
      new Date(2025, 11, 31).toDateString(),
      new Date(2026, 0, 1).toDateString(),
      new Date(2026, 0, 2).toDateString(),
    ]);
  });

  it.each([
    [4, day(18), true],
    [4, day(19), false],
    [5, day(14), true],
    [5, day(13), false],
    [1, day(17), false],
  ])("with %d days around the 16th, showsDay(%s) is %s", (count, today, expected) => {
    expect(showsDay(day(16), count, today)).toBe(expected);
  });
});
