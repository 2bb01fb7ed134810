import type { CalendarItem } from "../store/calendar-item";
import { findFreeSlot } from "./find-free-slot";

const at = (day: number, hours: number, minutes = 0, seconds = 0) =>
  new Date(2026, 2, day, hours, minutes, seconds);

function item(
  id: string,
  start: Date,
  end: Date,
  changes: Partial<CalendarItem> = {},
): CalendarItem {
  return { id, title: id, start, end, type: "Geral", status: "ToDo", ...changes };
}

const slot = (start: Date, end: Date) => ({ start, end });

describe("findFreeSlot", () => {
  describe("on today", () => {
    it.each([
      ["10:07 rounds up to 10:15", at(10, 10, 7), 30, slot(at(10, 10, 15), at(10, 10, 45))],
      [
        "a quarter hour stays, its seconds dropped",
        at(10, 10, 15, 40),
        30,
        slot(at(10, 10, 15), at(10, 10, 45)),
      ],
      ["10:53 carries into the next hour", at(10, 10, 53), 15, slot(at(10, 11), at(10, 11, 15))],
      [
        "before the window opens, the window start",
        at(10, 6, 20),
        30,
        slot(at(10, 8), at(10, 8, 30)),
      ],
      [
        "21:50 has no room left: tomorrow 08:00",
        at(10, 21, 50),
        30,
        slot(at(11, 8), at(11, 8, 30)),
      ],
      [
        "a task that would end past 22:00 moves to tomorrow",
        at(10, 21, 15),
        60,
        slot(at(11, 8), at(11, 9)),
      ],
    ])("%s", (_case, now, minutes, expected) => {
      expect(findFreeSlot(at(10, 0), minutes, [], {}, undefined, now)).toEqual(expected);
    });
  });

  describe("on a future day with one item from 09:00 to 09:30", () => {
    const now = at(1, 12);
    const busy = [item("busy", at(10, 9), at(10, 9, 30))];

    it.each([
      ["60 minutes end exactly where the item starts", 60, slot(at(10, 8), at(10, 9))],
      ["90 minutes go after the item", 90, slot(at(10, 9, 30), at(10, 11))],
    ])("%s", (_case, minutes, expected) => {
      expect(findFreeSlot(at(10, 0), minutes, busy, { startTime: "08:00" }, null, now)).toEqual(
        expected,
      );
    });

    it("ignores the item being moved", () => {
      expect(findFreeSlot(at(10, 0), 90, busy, {}, "busy", now)).toEqual(
        slot(at(10, 8), at(10, 9, 30)),
      );
    });
  });

  describe("busy items", () => {
    const now = at(1, 12);

    it("a zero-length item never blocks", () => {
      const items = [item("mark", at(10, 8, 15), at(10, 8, 15))];
      expect(findFreeSlot(at(10, 0), 30, items, {}, null, now)).toEqual(
        slot(at(10, 8), at(10, 8, 30)),
      );
    });

    it("items of another day do not count, and every kind of item of this day does", () => {
      const items = [
        item("yesterday", at(9, 8), at(9, 12)),
        item("done", at(10, 8), at(10, 8, 30), { status: "Completed", taskType: "standard" }),
        item("cancelled", at(10, 8, 30), at(10, 9), { isCanceled: true }),
        item("google", at(10, 9), at(10, 9, 20), { isGoogleEvent: true, status: "Completed" }),
      ];
      expect(findFreeSlot(at(10, 0), 30, items, {}, null, now)).toEqual(
        slot(at(10, 9, 30), at(10, 10)),
      );
    });

    it("a slot that contains a whole item is refused", () => {
      const items = [item("short", at(10, 8, 20), at(10, 8, 25))];
      expect(findFreeSlot(at(10, 0), 60, items, {}, null, now)).toEqual(
        slot(at(10, 8, 30), at(10, 9, 30)),
      );
    });

    it("a full window gives the next day at its start, unchecked", () => {
      const items = [item("all-day", at(10, 9), at(10, 17)), item("next", at(11, 9), at(11, 10))];
      expect(
        findFreeSlot(at(10, 0), 60, items, { startTime: "09:00", endTime: "17:00" }, null, now),
      ).toEqual(slot(at(11, 9), at(11, 10)));
    });
  });

  describe("the day window", () => {
    it.each([
      [
        "a custom window",
        { startTime: "13:30", endTime: "18:00" },
        slot(at(10, 13, 30), at(10, 14)),
      ],
      [
        "unreadable times fall back to 08:00",
        { startTime: "ab:cd", endTime: "x" },
        slot(at(10, 8), at(10, 8, 30)),
      ],
      ["a time without minutes falls back", { startTime: "13" }, slot(at(10, 8), at(10, 8, 30))],
      ["null times fall back", { startTime: null, endTime: null }, slot(at(10, 8), at(10, 8, 30))],
    ])("%s", (_case, window, expected) => {
      expect(findFreeSlot(at(10, 0), 30, [], window, null, at(1, 12))).toEqual(expected);
    });
  });

  describe("around a daylight-saving change (New York, 8 March 2026)", () => {
    const saved = process.env.TZ;
    beforeAll(() => {
      process.env.TZ = "America/New_York";
    });
    afterAll(() => {
      process.env.TZ = saved;
    });

    it("keeps the window's wall-clock start on the day the clocks go forward", () => {
      const { start, end } = findFreeSlot(
        new Date(2026, 2, 8),
        30,
        [],
        {},
        null,
        new Date(2026, 2, 1),
      );
      expect([start.getHours(), start.getMinutes(), end.getHours(), end.getMinutes()]).toEqual([
        8, 0, 8, 30,
      ]);
    });

    it("moves to the next day's 08:00, not 24 hours later, across the change", () => {
      const now = new Date(2026, 2, 7, 21, 50);
      const { start } = findFreeSlot(new Date(2026, 2, 7), 30, [], {}, null, now);
      expect([start.getDate(), start.getHours(), start.getMinutes()]).toEqual([8, 8, 0]);
      expect(start.getTime() - new Date(2026, 2, 7, 8).getTime()).toBe(23 * 3_600_000);
    });
  });
});
