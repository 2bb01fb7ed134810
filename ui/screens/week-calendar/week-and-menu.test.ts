import type { CalendarItem } from "@/planner/store/calendar-item";
import { cardVariant, isDimmed, shownTitle, showsInlineTime } from "./card-look";
import { weekItems } from "./day-items";
import { menuLabel, menuOffer } from "./event-menu-actions";
import { opensUpward, placeMenu } from "./menu-placement";
import { clockTime, dayAndMonth } from "./time-text";
import { weekTitle } from "./week-title";
import { weekDays } from "@/planner/helpers/week-range";

const at = (hh: number, mm = 0, day = 16) => new Date(2026, 11, day, hh, mm);
const entry = (changes: Partial<CalendarItem> = {}): CalendarItem => ({
  id: "task-1",
  title: "Relatório",
  start: at(9),
  end: at(10),
  type: "Trabalho",
  status: "ToDo",
  taskType: "standard",
  ...changes,
});

describe("the week's title", () => {
  it.each([
    ["within one month", new Date(2026, 11, 13), new Date(2026, 11, 19), "13-19 dez. 2026"],
    ["across two months", new Date(2026, 10, 29), new Date(2026, 11, 5), "29 nov. - 5 dez. 2026"],
    [
      "across two years, with the first day's year",
      new Date(2026, 11, 27),
      new Date(2027, 0, 2),
      "27 dez. - 2 jan. 2026",
    ],
  ])("%s", (_, first, last, title) => {
    expect(weekTitle(first, last, "pt-BR")).toBe(title);
  });

  it("follows the locale it is given", () => {
    expect(weekTitle(new Date(2026, 11, 13), new Date(2026, 11, 19), "en-US")).toBe(
      "13-19 Dec 2026",
    );
  });
});

describe("times on cards", () => {
  it.each([
    ["pt-BR", at(9, 5), "09:05"],
    ["pt-BR", at(0), "00:00"],
    ["en-US", at(21, 30), "21:30"],
  ])("in %s, %s reads %s", (locale, date, text) => {
    expect(clockTime(date, locale)).toBe(text);
  });

  it("writes a day as two-digit day and month", () => {
    expect(dayAndMonth(new Date(2026, 0, 5))).toBe("05/01");
  });
});

describe("how much a card shows", () => {
  it.each([
    ["a 10-minute item", entry({ end: at(9, 10) }), "compact"],
    ["a 15-minute item", entry({ end: at(9, 15) }), "compact"],
    ["a quick task of an hour", entry({ taskType: "quick" }), "compact"],
    ["a 16-minute item", entry({ end: at(9, 16) }), "medium"],
    ["a 45-minute item", entry({ end: at(9, 45) }), "medium"],
    ["a 46-minute item", entry({ end: at(9, 46) }), "full"],
  ])("%s is %s", (_, item, variant) => {
    expect(cardVariant(item)).toBe(variant);
  });

  it.each([
    ["Relatório", 200, true],
    ["Relatório", 160, false],
    ["Catorze letras", 200, true],
    ["Quinze letras!!", 200, false],
  ])("%s on a %d px card shows its inline time: %s", (title, width, shown) => {
    expect(showsInlineTime(title, width)).toBe(shown);
  });

  it.each([
    ["a completed task", entry({ status: "Completed" }), true, "Relatório"],
    ["an open task", entry(), false, "Relatório"],
    [
      "a cancelled event",
      entry({ taskType: undefined, isCanceled: true, title: "Almoço" }),
      true,
      "X Almoço",
    ],
    ["an event", entry({ taskType: undefined, isCanceled: false }), false, "Relatório"],
    [
      "a Google event",
      entry({ taskType: undefined, isGoogleEvent: true, status: "Completed" }),
      false,
      "Relatório",
    ],
  ])("%s: dimmed %s, titled %s", (_, item, dimmed, title) => {
    expect([isDimmed(item), shownTitle(item)]).toEqual([dimmed, title]);
  });
});

describe("the week's items by day", () => {
  const days = weekDays(new Date(2026, 11, 13));
  const monday = entry({ id: "a", start: at(9, 0, 14), end: at(10, 0, 14) });
  const wednesday = entry({ id: "b" });
  const late = entry({ id: "c", start: at(23, 0, 19), end: at(1, 0, 20) });
  const nextWeek = entry({ id: "d", start: at(9, 0, 20), end: at(10, 0, 20) });

  it("puts each item on the day it starts, in list order, leaving other weeks out", () => {
    const week = weekItems([wednesday, nextWeek, late, monday], days, null);
    expect(week.days.map((day) => day.map((item) => item.id))).toEqual([
      [],
      ["a"],
      [],
      ["b"],
      [],
      [],
      ["c"],
    ]);
    expect([...week.byId.keys()]).toEqual(["b", "c", "a"]);
  });

  it("keeps the identity of every day and item that did not change", () => {
    const first = weekItems([monday, wednesday], days, null);
    // Rebuilt with fresh records of the same values, and the Wednesday item moved an hour.
    const moved = { ...wednesday, start: at(10), end: at(11) };
    const second = weekItems([{ ...monday, start: new Date(monday.start) }, moved], days, first);
    expect(second.days[1]).toBe(first.days[1]);
    expect(second.days[1][0]).toBe(monday);
    expect(second.days[3]).not.toBe(first.days[3]);
    expect(second.days[3][0]).toBe(moved);
    expect(second.days[0]).toBe(second.days[2]);
  });
});

describe("the event menu", () => {
  const all = {
    onStartTask() {},
    onMarkAsCompleted() {},
    onRescheduleEvent() {},
    onUpdateEventTitle() {},
    onRemoveEvent() {},
    onRemoveEventAndTask() {},
  };
  const offered = (item: CalendarItem, callbacks: Parameters<typeof menuOffer>[1] = all) =>
    Object.entries(menuOffer(item, callbacks))
      .filter(([, on]) => on)
      .map(([name]) => name);

  it.each([
    [
      "an open task",
      entry(),
      ["start", "complete", "reschedule", "rename", "remove", "deleteChoices"],
    ],
    ["a completed task", entry({ status: "Completed" }), ["remove", "deleteChoices"]],
    ["a standalone event", entry({ taskType: undefined }), ["reschedule", "remove"]],
    ["a cancelled event", entry({ taskType: undefined, isCanceled: true }), ["remove"]],
    [
      "a Google event",
      entry({ taskType: undefined, isGoogleEvent: true, status: "Completed" }),
      ["remove"],
    ],
  ])("offers for %s: %j", (_, item, actions) => {
    expect(offered(item)).toEqual(actions);
  });

  it("offers only what has a callback", () => {
    expect(offered(entry(), { onRemoveEvent() {} })).toEqual(["remove"]);
  });

  it.each([
    [entry({ type: "  Saúde " }), "Saúde"],
    [entry({ type: " " }), "Tarefa agendada"],
    [entry({ type: "", taskType: undefined }), "Evento"],
  ])("labels %o as %s", (item, label) => {
    expect(menuLabel(item)).toBe(label);
  });

  const window = { width: 1280, height: 800 };
  const card = { width: 240, height: 200 };
  it.each([
    ["below and right of the pointer when it fits", { x: 100, y: 100 }, { top: 100, left: 100 }],
    ["above and left near the bottom-right corner", { x: 1270, y: 790 }, { top: 590, left: 1030 }],
    ["exactly fitting below: 8 px to spare", { x: 100, y: 592 }, { top: 592, left: 100 }],
    ["one pixel short below: above instead", { x: 100, y: 593 }, { top: 393, left: 100 }],
  ])("is placed %s", (_, pointer, place) => {
    expect(placeMenu(pointer, card, window)).toEqual(place);
  });

  it("is pushed inside a window too small either way", () => {
    expect(placeMenu({ x: 100, y: 150 }, card, { width: 1280, height: 300 })).toEqual({
      top: 92,
      left: 100,
    });
    expect(
      placeMenu({ x: 100, y: 150 }, { width: 240, height: 400 }, { width: 1280, height: 300 }),
    ).toEqual({
      top: 8,
      left: 100,
    });
  });

  it.each([
    [791, 800, false],
    [792, 800, false],
    [793, 800, true],
  ])("a list ending at %d in a %d px window opens upward: %s", (bottom, height, up) => {
    expect(opensUpward(bottom, height)).toBe(up);
  });
});
