import type { CalendarItem } from "@/planner/store/calendar-item";
import { DAY_PARTS, itemsByPart, partWindow, type DayPartKey } from "./day-parts";

const day = new Date(2026, 4, 12);
const part = (key: DayPartKey) => DAY_PARTS.find((candidate) => candidate.key === key)!;
const clock = (date: Date) =>
  `${date.getDate()} ${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

describe("the window of a part", () => {
  it.each([
    ["07:00", "23:00", "manha", "12 07:00", "12 12:00"],
    ["07:00", "23:00", "tarde", "12 12:00", "12 18:00"],
    ["07:00", "23:00", "noite", "12 18:00", "12 23:00"],
    [null, null, "manha", "12 08:00", "12 12:00"],
    [null, null, "noite", "12 18:00", "12 22:00"],
    ["7h", "", "noite", "12 18:00", "12 22:00"],
    ["06:30", "24:00", "noite", "12 18:00", "13 00:00"],
    ["13:00", "17:00", "tarde", "12 13:00", "12 17:00"],
  ] as const)("with the day %s–%s, %s runs %s to %s", (startTime, endTime, key, from, to) => {
    const window = partWindow(day, part(key), { startTime, endTime })!;
    expect([clock(window.start), clock(window.end)]).toEqual([from, to]);
  });

  it.each(["manha", "noite"] as const)("a 13:00–17:00 day leaves no room in the %s part", (key) => {
    expect(partWindow(day, part(key), { startTime: "13:00", endTime: "17:00" })).toBeNull();
  });
});

describe("the items of a day", () => {
  const item = (id: string, hour: number, date = 12): CalendarItem => ({
    id,
    title: id,
    type: "Geral",
    status: "ToDo",
    start: new Date(2026, 4, date, hour, 0),
    end: new Date(2026, 4, date, hour, 30),
  });

  it("go to the part of their start hour, in time order, leaving other days out", () => {
    const parts = itemsByPart(
      [item("b", 11), item("a", 0), item("c", 12), item("d", 17), item("e", 18), item("x", 9, 13)],
      day,
    );
    expect({
      manha: parts.manha.map((entry) => entry.id),
      tarde: parts.tarde.map((entry) => entry.id),
      noite: parts.noite.map((entry) => entry.id),
    }).toEqual({ manha: ["a", "b"], tarde: ["c", "d"], noite: ["e"] });
  });
});
