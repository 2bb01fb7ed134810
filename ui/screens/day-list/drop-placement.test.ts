import { placeDrop } from "./drop-placement";

const at = (hour: number, minute = 0, date = 12) => new Date(2026, 4, date, hour, minute);
const item = (id: string, from: Date, to: Date) => ({ id, start: from, end: to });
const hhmm = (date: Date) =>
  `${date.getDate()} ${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
const MIN = 60_000;

// A morning 08:00–12:00 holding A 09:00–09:30, B 10:00–10:30 and C 11:00–11:30.
const window = { start: at(8), end: at(12) };
const a = item("a", at(9), at(9, 30));
const b = item("b", at(10), at(10, 30));
const c = item("c", at(11), at(11, 30));
const morning = [a, b, c];

describe("where a dropped task lands", () => {
  it.each([
    {
      case: "the last item dragged to the top ends where the first starts",
      partItems: morning,
      draggedId: "c",
      targetIndex: 0,
      oldStart: c.start,
      durationMs: 30 * MIN,
      slot: ["12 08:30", "12 09:00"],
    },
    {
      case: "the first item dragged under the last follows it",
      partItems: morning,
      draggedId: "a",
      targetIndex: 3,
      oldStart: a.start,
      durationMs: 30 * MIN,
      slot: ["12 11:30", "12 12:00"],
    },
    {
      case: "the first item dragged between B and C follows B (its own place counted once)",
      partItems: morning,
      draggedId: "a",
      targetIndex: 2,
      oldStart: a.start,
      durationMs: 30 * MIN,
      slot: ["12 10:30", "12 11:00"],
    },
    {
      case: "the last item dragged between A and B ends where B starts",
      partItems: morning,
      draggedId: "c",
      targetIndex: 1,
      oldStart: c.start,
      durationMs: 30 * MIN,
      slot: ["12 09:30", "12 10:00"],
    },
    {
      case: "an unscheduled panel task at the top of a part starts at the window start",
      partItems: morning,
      draggedId: null,
      targetIndex: 0,
      oldStart: null,
      durationMs: 45 * MIN,
      slot: ["12 08:00", "12 08:45"],
    },
    {
      case: "an unscheduled panel task in an empty part starts at the window start",
      partItems: [],
      draggedId: null,
      targetIndex: 0,
      oldStart: null,
      durationMs: 30 * MIN,
      slot: ["12 08:00", "12 08:30"],
    },
    {
      case: "a task of a later day dragged to the end of a part ends at the window end",
      partItems: morning,
      draggedId: null,
      targetIndex: 3,
      oldStart: at(9, 0, 13),
      durationMs: 30 * MIN,
      slot: ["12 11:30", "12 12:00"],
    },
    {
      case: "an item alone in its part dropped back in place starts at the window start",
      partItems: [b],
      draggedId: "b",
      targetIndex: 0,
      oldStart: b.start,
      durationMs: 30 * MIN,
      slot: ["12 08:00", "12 08:30"],
    },
    {
      case: "a start pushed before the day is put back on the day at the same time",
      partItems: [item("early", at(0, 10), at(0, 40))],
      draggedId: null,
      targetIndex: 0,
      oldStart: at(9, 0, 13),
      durationMs: 30 * MIN,
      window: { start: at(0), end: at(12) },
      slot: ["12 23:40", "13 00:10"],
    },
  ])("$case", ({ slot, window: own, ...request }) => {
    const placed = placeDrop({ window: own ?? window, ...request });
    expect([hhmm(placed.start), hhmm(placed.end)]).toEqual(slot);
  });
});
