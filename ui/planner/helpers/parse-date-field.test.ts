import { parseDateField } from "./parse-date-field";

describe("parseDateField", () => {
  it("reads a date input's text as that local day at midnight", () => {
    expect(parseDateField("2026-03-09")).toEqual(new Date(2026, 2, 9, 0, 0, 0, 0));
  });

  it.each([
    ["an empty field", ""],
    ["a day of 00", "2026-03-00"],
    ["a month of 00", "2026-00-09"],
    ["a missing day", "2026-03"],
    ["a part that is not a number", "2026-ab-09"],
    ["an empty part", "2026--09"],
  ])("gives nothing for %s", (_case, text) => {
    expect(parseDateField(text)).toBeUndefined();
  });
});
