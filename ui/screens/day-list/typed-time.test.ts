import { retimedSlot, type TimeEdge } from "./typed-time";

const at = (hour: number, minute = 0) => new Date(2026, 4, 12, hour, minute);
const slot = { start: at(9), end: at(9, 45) };
const hhmm = (date: Date) =>
  `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

describe("a time typed in place", () => {
  it.each<[TimeEdge, string, string | null]>([
    ["start", "10:30", "10:30–11:15"],
    ["start", "08:05", "08:05–08:50"],
    ["end", "10:00", "09:00–10:00"],
    ["start", "9:30", null],
    ["start", "24:00", null],
    ["start", "10:60", null],
    ["start", "09:00", null],
    ["start", " 10:30", null],
    ["end", "09:45", null],
    ["end", "08:30", null],
    ["end", "09:00", null],
  ])("%s typed as %j gives %s", (edge, text, expected) => {
    const moved = retimedSlot(slot, edge, text);
    expect(moved && `${hhmm(moved.start)}–${hhmm(moved.end)}`).toBe(expected);
  });
});
