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
    [0, "Tempo esgotado"],
    [-3, "Tempo esgotado"],
    [0.2, "1 minuto restante"],
    [1, "1 minuto restante"],
    [24.5, "25 minutos restantes"],
    [25, "25 minutos restantes"],
    [60, "1 hora restante"],
    [61, "1 hora e 1 minuto restantes"],
    [125, "2 horas e 5 minutos restantes"],
    [180, "3 horas restantes"],
  ])("%d minutes are said «%s»", (minutes, text) => {
    expect(spokenRemaining(minutes)).toBe(text);
  });

  it("says the same words all through a minute", () => {
    const said = new Set([24.01, 24.3, 24.99, 25].map(spokenRemaining));
    expect([...said]).toEqual(["25 minutos restantes"]);
  });
});
