import type { GoogleCalendarEntry } from "@/api/records/calendar-records";
import { selectionChanged, selectionCountText } from "./calendar-selection";

describe("selectionCountText", () => {
  it.each([
    [1, 3, "1 de 3 selecionadas"],
    [0, 1, "0 de 1 selecionada"],
    [1, 1, "1 de 1 selecionada"],
    [0, 0, "0 de 0 selecionadas"],
    [2, 2, "2 de 2 selecionadas"],
  ])("reads %i of %i as %j", (selected, listed, text) => {
    expect(selectionCountText(selected, listed)).toBe(text);
  });
});

describe("selectionChanged", () => {
  const calendars: GoogleCalendarEntry[] = [
    { id: "a", name: "A", isSelected: true },
    { id: "b", name: "B", isSelected: false },
    { id: "c", name: "C", isSelected: true },
  ];
  it.each([
    ["the saved members", ["c", "a"], false],
    ["one more", ["a", "b", "c"], true],
    ["one fewer", ["a"], true],
    ["as many, but others", ["a", "b"], true],
    ["none", [], true],
  ])("with %s selected: changed is %s", (_, ids, changed) => {
    expect(selectionChanged(calendars, new Set(ids))).toBe(changed);
  });
});
