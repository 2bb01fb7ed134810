import { formatRemaining, spokenRemaining } from "./time-text";

describe("formatRemaining", () => {
  it.each([
    [0, "00:00"],
    [-4, "00:00"],
    [1, "00:01"],
    [25, "00:25"],
    [59, "00:59"],
    [60, "01:00"],
    [90, "01:30"],
    [605, "10:05"],
  ])("%d minutes read %s", (minutes, text) => {
    expect(formatRemaining(minutes)).toBe(text);
  });
});

describe("spokenRemaining", () => {
  it.each([
    [0, "O tempo acabou"],
    [-3, "O tempo acabou"],
    [0.2, "Falta 1 minuto"],
    [1, "Falta 1 minuto"],
    [24.5, "Faltam 25 minutos"],
    [25, "Faltam 25 minutos"],
    [60, "Falta 1 hora"],
    [61, "Falta 1 hora e 1 minuto"],
    [125, "Faltam 2 horas e 5 minutos"],
    [180, "Faltam 3 horas"],
  ])("%d minutes are said «%s»", (minutes, text) => {
    expect(spokenRemaining(minutes)).toBe(text);
  });

  it("says the same words all through a minute", () => {
    const said = new Set([24.01, 24.3, 24.99, 25].map(spokenRemaining));
    expect([...said]).toEqual(["Faltam 25 minutos"]);
  });
});
