import { heightToSend } from "./window-height";

describe("heightToSend", () => {
  it.each([
    ["the first measure", 0, 151.2, 152],
    ["a card 1 px taller", 152, 153, null],
    ["a card 1 px shorter", 152, 151, null],
    ["a fraction that rounds up to the same pixel", 152, 151.01, null],
    ["a card 2 px taller", 152, 154, 154],
    ["a card 2 px shorter", 152, 150, 150],
    ["the next-task card", 152, 231.4, 232],
  ])("%s", (_, last, measured, expected) => {
    expect(heightToSend(last, measured)).toBe(expected);
  });
});
