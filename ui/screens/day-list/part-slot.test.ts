import type { CalendarItem } from "@/planner/store/calendar-item";
import { afterItemSlot, partFreeSlot } from "./part-slot";

const at = (hour: number, minute = 0, date = 12) => new Date(2026, 4, date, hour, minute);
const busy = (from: Date, to: Date, id = `${from.getHours()}:${from.getMinutes()}`) =>
  ({ id, title: id, type: "Geral", status: "ToDo", start: from, end: to }) as CalendarItem;
const hhmm = (date: Date) =>
  `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
const span = ({ start, end }: { start: Date; end: Date }) => `${hhmm(start)}–${hhmm(end)}`;

const afternoon = { start: at(12), end: at(18) };
const morning = { start: at(7), end: at(12) };

describe("the free slot in a part", () => {
  it.each([
    {
      case: "after 12:00–13:00 and 13:15–14:00 (the time of day, 14:07, plays no part)",
      window: afternoon,
      minutes: 30,
      items: [busy(at(12), at(13)), busy(at(13, 15), at(14))],
      slot: "14:00–14:30",
    },
    {
      case: "in an empty part, at its start",
      window: afternoon,
      minutes: 45,
      items: [],
      slot: "12:00–12:45",
    },
    {
      case: "from a window start off the quarter hour, on the next quarter",
      window: { start: at(7, 10), end: at(12) },
      minutes: 30,
      items: [],
      slot: "07:15–07:45",
    },
    {
      case: "ending exactly where an item of another part starts",
      window: morning,
      minutes: 60,
      items: [busy(at(7), at(11)), busy(at(12), at(13))],
      slot: "11:00–12:00",
    },
    {
      case: "past an item that starts before the window and runs into it",
      window: afternoon,
      minutes: 15,
      items: [busy(at(11, 30), at(12, 20))],
      slot: "12:30–12:45",
    },
    {
      case: "over items that take no time",
      window: afternoon,
      minutes: 30,
      items: [busy(at(12), at(12))],
      slot: "12:00–12:30",
    },
    {
      case: "ignoring items of other days",
      window: afternoon,
      minutes: 30,
      items: [busy(at(12, 0, 11), at(18, 0, 11)), busy(at(12, 0, 13), at(18, 0, 13))],
      slot: "12:00–12:30",
    },
    {
      case: "when every quarter hour is taken, at the window start, overlapping",
      window: morning,
      minutes: 30,
      items: [busy(at(7), at(9, 45)), busy(at(9, 45), at(12))],
      slot: "07:00–07:30",
    },
    {
      case: "when the task is longer than the window, at the window start",
      window: { start: at(13), end: at(14) },
      minutes: 90,
      items: [],
      slot: "13:00–14:30",
    },
  ])("$case: $slot", ({ window, minutes, items, slot }) => {
    expect(span(partFreeSlot(window, minutes, items))).toBe(slot);
  });
});

describe("a task created after an item", () => {
  it("starts where the item ends, so each new one follows the last", () => {
    const first = afterItemSlot({ end: at(10, 30) }, 45);
    const second = afterItemSlot(first, 45);
    expect([span(first), span(second)]).toEqual(["10:30–11:15", "11:15–12:00"]);
  });
});
