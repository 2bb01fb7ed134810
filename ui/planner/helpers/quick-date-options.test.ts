import { quickDateOptions } from "./quick-date-options";

describe("quickDateOptions", () => {
  it.each([
    [
      "a Monday offers the Monday a week later",
      new Date(2026, 2, 9, 15, 30),
      new Date(2026, 2, 16),
    ],
    ["a Sunday offers the next day", new Date(2026, 2, 15, 9, 0), new Date(2026, 2, 16)],
    ["a Saturday offers two days later", new Date(2026, 2, 14, 23, 59), new Date(2026, 2, 16)],
  ])("on %s", (_case, now, nextMonday) => {
    const options = quickDateOptions(now);
    const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
    expect(options.map((option) => [option.key, option.date])).toEqual([
      ["today", today],
      ["tomorrow", tomorrow],
      ["nextMon", nextMonday],
    ]);
  });

  it("labels each date as a two-digit day and the short pt-BR month", () => {
    const labels = quickDateOptions(new Date(2026, 2, 9, 15, 30)).map((option) => option.label);
    expect(labels).toEqual([
      "Hoje, 09 de mar.",
      "Amanhã, 10 de mar.",
      "Próxima segunda, 16 de mar.",
    ]);
  });

  it("crosses a month end", () => {
    const options = quickDateOptions(new Date(2026, 0, 31, 8, 0));
    expect(options[1].date).toEqual(new Date(2026, 1, 1));
    expect(options[2].date).toEqual(new Date(2026, 1, 2));
  });
});
