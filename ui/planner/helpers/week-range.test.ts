import { weekDays, weekRange, weekStart } from "./week-range";

const local = (date: Date) =>
  `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()} ${date.getHours()}:${date.getMinutes()}:${date.getSeconds()}.${date.getMilliseconds()}`;

describe("the shown week", () => {
  it.each([
    [
      "a Wednesday",
      new Date(2026, 11, 16, 15, 30),
      0,
      "2026-12-13 0:0:0.0",
      "2026-12-19 23:59:59.999",
    ],
    [
      "a Sunday at midnight",
      new Date(2026, 11, 13),
      0,
      "2026-12-13 0:0:0.0",
      "2026-12-19 23:59:59.999",
    ],
    [
      "a Saturday night",
      new Date(2026, 11, 19, 23, 59),
      0,
      "2026-12-13 0:0:0.0",
      "2026-12-19 23:59:59.999",
    ],
    [
      "the previous week",
      new Date(2026, 11, 16),
      -1,
      "2026-12-6 0:0:0.0",
      "2026-12-12 23:59:59.999",
    ],
    [
      "across the new year",
      new Date(2026, 11, 16),
      2,
      "2026-12-27 0:0:0.0",
      "2027-1-2 23:59:59.999",
    ],
  ])(
    "from %s, offset %d, runs Sunday 00:00 to Saturday 23:59:59.999",
    (_, now, offset, start, end) => {
      const range = weekRange(now, offset);
      expect([local(range.start), local(range.end)]).toEqual([start, end]);
      expect(local(weekStart(now, offset))).toBe(start);
    },
  );

  it("lists seven days at midnight, across a month end", () => {
    expect(weekDays(new Date(2026, 11, 27)).map(local)).toEqual([
      "2026-12-27 0:0:0.0",
      "2026-12-28 0:0:0.0",
      "2026-12-29 0:0:0.0",
      "2026-12-30 0:0:0.0",
      "2026-12-31 0:0:0.0",
      "2027-1-1 0:0:0.0",
      "2027-1-2 0:0:0.0",
    ]);
  });
});
