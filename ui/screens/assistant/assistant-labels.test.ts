import {
  actionLabel,
  createdEstimate,
  estimateLabel,
  headerTitle,
  historyTitle,
  previewTooltip,
  shownEstimate,
  startingDateOptions,
  titleFromMessage,
} from "./assistant-labels";

describe("what the assistant did", () => {
  it.each([
    ["task_created", "Criou"],
    ["task_updated", "Alterou"],
    ["task_deleted", "Apagou"],
    ["schedule_created", "Agendou"],
    ["schedule_updated", "Reagendou"],
    ["schedule_deleted", "Removeu agendamento"],
    ["routine_created", "routine_created"],
  ])("%s reads %s", (kind, label) => {
    expect(actionLabel(kind)).toBe(label);
  });
});

describe("estimates", () => {
  it.each([
    [5, "5min"],
    [45, "45min"],
    [60, "1h"],
    [90, "90min"],
    [120, "2h"],
    [150, "150min"],
  ])("%i minutes read %s", (minutes, label) => {
    expect(estimateLabel(minutes)).toBe(label);
  });

  it.each([
    ["a quick draft without estimate", { type: "quick", estimate: null }, 5, 5],
    ["a standard draft without estimate", { type: "standard", estimate: undefined }, 30, null],
    ["a quick draft with one", { type: "quick", estimate: 15 }, 15, 15],
    ["a standard draft with one", { type: "standard", estimate: 90 }, 90, 90],
  ] as const)("%s shows %s and keeps %s", (_case, draft, shown, kept) => {
    expect(shownEstimate(draft)).toBe(shown);
    expect(createdEstimate(draft)).toBe(kept);
  });
});

describe("starting dates", () => {
  const dates = (now: Date) =>
    startingDateOptions(now).map((option) => [option.label, new Date(option.startingDate)]);

  it.each([
    ["a Monday", new Date(2026, 2, 9, 15, 30), "Próxima segunda, 16 de mar", new Date(2026, 2, 16)],
    ["a Sunday", new Date(2026, 2, 15, 0, 0), "Próxima segunda, 16 de mar", new Date(2026, 2, 16)],
    [
      "a Saturday",
      new Date(2026, 2, 14, 23, 59),
      "Próxima segunda, 16 de mar",
      new Date(2026, 2, 16),
    ],
  ])("on %s next Monday is %s", (_day, now, label, monday) => {
    expect(dates(now)[2]).toEqual([label, monday]);
  });

  it("offers today and tomorrow at local midnight, without the month's full stop", () => {
    expect(dates(new Date(2026, 0, 31, 22, 10)).slice(0, 2)).toEqual([
      ["Hoje, 31 de jan", new Date(2026, 0, 31)],
      ["Amanhã, 01 de fev", new Date(2026, 1, 1)],
    ]);
  });

  it("offers only today when restricted to it", () => {
    const options = startingDateOptions(new Date(2026, 4, 5, 9), true);
    expect(options.map((option) => option.label)).toEqual(["Hoje, 05 de mai"]);
  });
});

describe("titles and tooltips", () => {
  it.each([
    [undefined, "Nova conversa"],
    [{ title: null }, "Nova conversa"],
    [{ title: "" }, "Nova conversa"],
    [{ title: "Mercado" }, "Mercado"],
  ])("the header of %j reads %s", (open, title) => {
    expect(headerTitle(open)).toBe(title);
  });

  it("lists a conversation without title as Sem título", () => {
    expect(historyTitle({ title: null })).toBe("Sem título");
  });

  it("names a conversation by its message's first 60 characters, never halving a character", () => {
    expect(titleFromMessage("a".repeat(61))).toBe("a".repeat(60));
    expect(titleFromMessage(`${"a".repeat(59)}😀b`)).toBe(`${"a".repeat(59)}😀`);
    expect(titleFromMessage("curta")).toBe("curta");
  });

  it.each([
    [true, "Modo Prévia: aprovar antes de criar"],
    [false, "Modo Direto: cria imediatamente"],
  ])("the preview switch on=%s says %s", (on, text) => {
    expect(previewTooltip(on)).toBe(text);
  });
});
