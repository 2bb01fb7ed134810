import { defaultEventTypes } from "@/api/records/event-types";
import { category, task } from "@/planner/store/test-records";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { placeNewEvent } from "./menu-placement";
import {
  categoryDotColor,
  categoryNames,
  fullStrength,
  menuOrder,
  withClockTime,
} from "./new-event-form";

const item = (type: string, changes: Partial<CalendarItem> = {}): CalendarItem => ({
  id: type,
  title: type,
  start: new Date(2026, 11, 16, 9),
  end: new Date(2026, 11, 16, 10),
  type,
  status: "ToDo",
  ...changes,
});

describe("the new event's categories", () => {
  it("offers Geral, the tasks' and the entries' categories once each, in character order", () => {
    const names = categoryNames(
      [task({ group: "saúde" }), task({ group: "Trabalho" }), task({ group: "" })],
      [item("Estudo"), item("Trabalho"), item("Google Calendar", { isGoogleEvent: true })],
    );
    expect(names).toEqual(["Estudo", "Geral", "Trabalho", "saúde"]);
  });

  it("lists them in pt-BR order in the menu, ignoring case and accents", () => {
    expect(menuOrder(["Trabalho", "saúde", "Éxtra", "estudo", "Geral"])).toEqual([
      "estudo",
      "Éxtra",
      "Geral",
      "saúde",
      "Trabalho",
    ]);
  });

  it.each([
    ["a category's palette colour", "Casa", "#22c55e"],
    ["a default event type at full strength", "Saúde", "rgb(239, 68, 68)"],
    ["grey for anything else", "Viagem", "var(--color-muted-strong)"],
  ])("dots %s", (_, name, color) => {
    const categories = [
      category({ id: "c", name: "Casa", color: "green" }),
      category({ name: "Trabalho" }),
    ];
    expect(categoryDotColor(name, categories, defaultEventTypes)).toBe(color);
  });

  it("keeps a colour that is already opaque", () => {
    expect(fullStrength("#123456")).toBe("#123456");
  });
});

describe("the new event's times", () => {
  const day = new Date(2026, 11, 16, 14, 0);

  it.each([
    ["13:30", new Date(2026, 11, 16, 13, 30)],
    ["9:05", new Date(2026, 11, 16, 9, 5)],
    ["24:00", null],
    ["12:60", null],
    ["", null],
    ["abc", null],
  ])("%j sets %s", (text, expected) => {
    expect(withClockTime(day, text)).toEqual(expected);
  });

  it.each([
    [
      { x: 100, y: 100 },
      { left: 100, top: 110, maxHeight: 760 },
    ],
    [
      { x: 1270, y: 790 },
      { left: 940, top: 420, maxHeight: 760 },
    ],
    [
      { x: 100, y: 0 },
      { left: 100, top: 20, maxHeight: 760 },
    ],
  ])("places the card for a release at %o", (point, place) => {
    expect(placeNewEvent(point, { width: 1280, height: 800 })).toEqual(place);
  });
});
