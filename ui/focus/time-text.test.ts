import { formatRemaining } from "./time-text";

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
