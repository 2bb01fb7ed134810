import type { ActiveTaskData } from "@/foundation/events/active-task-data";
import { remainingMinutes } from "./remaining-minutes";

const now = new Date("2026-03-10T14:00:00.000Z");
const record = (changes: Partial<ActiveTaskData>): ActiveTaskData => ({
  id: "task-1",
  title: "Relatório",
  time_remaining: 25,
  progress: 0,
  event_type: "Trabalho",
  ...changes,
});
const inMs = (ms: number) => new Date(now.getTime() + ms).toISOString();

describe("remainingMinutes", () => {
  it.each([
    ["90 s ahead rounds up to 2", { end_time: inMs(90_000) }, 2],
    ["30 s ahead is still 1", { end_time: inMs(30_000) }, 1],
    ["exactly one minute ahead is 1", { end_time: inMs(60_000) }, 1],
    ["one millisecond past a minute is 2", { end_time: inMs(60_001) }, 2],
    ["the end itself is 0", { end_time: inMs(0) }, 0],
    ["a passed end is 0, never negative", { end_time: inMs(-600_000) }, 0],
    ["the end wins over time_remaining", { end_time: inMs(300_000), time_remaining: 40 }, 5],
    ["without end_time it is time_remaining", { time_remaining: 25 }, 25],
    ["an unreadable end_time falls back to time_remaining", { end_time: "soon" }, 25],
    ["without either it is 0", { time_remaining: undefined as unknown as number }, 0],
  ])("%s", (_, changes, minutes) => {
    expect(remainingMinutes(record(changes), now)).toBe(minutes);
  });

  it("keeps a record without end_time at its minutes whatever the time", () => {
    const fixed = record({ time_remaining: 12 });
    for (const later of [0, 60_000, 3_600_000]) {
      expect(remainingMinutes(fixed, new Date(now.getTime() + later))).toBe(12);
    }
  });
});
