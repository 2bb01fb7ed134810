import { savedPauseName } from "./pause-rules";

describe("savedPauseName", () => {
  it.each([
    ["", "Pausa"],
    ["   ", "Pausa"],
    ["\t\n", "Pausa"],
    ["Almoço", "Almoço"],
    [" Café ", " Café "],
  ])("saves %j as %j", (typed, saved) => {
    expect(savedPauseName(typed)).toBe(saved);
  });
});
