import { menuPlacement } from "./menu-placement";

const view = { top: 100, bottom: 900 };

describe("which way a list menu opens", () => {
  it.each([
    { case: "room below", button: { top: 200, bottom: 220 }, side: "below", maxHeight: 240 },
    {
      case: "short below, more above",
      button: { top: 780, bottom: 800 },
      side: "above",
      maxHeight: 240,
    },
    {
      case: "short both ways, more above",
      button: { top: 270, bottom: 760 },
      side: "above",
      maxHeight: 162,
    },
    {
      case: "short both ways, more below",
      button: { top: 150, bottom: 700 },
      side: "below",
      maxHeight: 192,
    },
    {
      case: "almost no room at all",
      button: { top: 118, bottom: 885 },
      side: "above",
      maxHeight: 80,
    },
  ])("$case: $side, at most $maxHeight px", ({ button, side, maxHeight }) => {
    expect(menuPlacement(button, view, 240)).toEqual({ side, maxHeight });
  });
});
