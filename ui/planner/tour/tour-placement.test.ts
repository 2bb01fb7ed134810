import { describe, expect, it } from "vitest";
import { placeTour, spotlightRadius, type TargetRect } from "./tour-placement";

const W = 1280;
const H = 800;

/** A 40 × 20 target whose top-left corner is at (`left`, `top`). */
function target(left: number, top: number, width = 40, height = 20): TargetRect {
  return { left, top, width, height, right: left + width, bottom: top + height };
}

describe("placing the bubble and the arrow", () => {
  it.each([
    // arrow, target, bubble, arrow drawn at
    [
      "up",
      target(600, 100),
      { top: 170, left: 620, centre: "x", maxWidth: 260 },
      { top: 138, left: 608, rotation: 0 },
    ],
    [
      "down",
      target(600, 700),
      { bottom: 150, left: 620, centre: "x", maxWidth: 260 },
      { top: 656, left: 608, rotation: 180 },
    ],
    [
      "right",
      target(900, 390),
      { top: 400, centre: "y", right: 430, maxWidth: 260 },
      { top: 384, left: 856, rotation: 90 },
    ],
    [
      "left",
      target(300, 390),
      { top: 400, centre: "y", left: 390, maxWidth: 260 },
      { top: 384, left: 358, rotation: 270 },
    ],
  ] as const)("with the arrow %s", (arrow, rect, bubble, drawn) => {
    expect(placeTour(arrow, rect, W, H)).toEqual({ bubble, arrow: drawn });
  });

  it("with no arrow shown, sets the bubble just above the target's left edge", () => {
    expect(placeTour("none", target(24, 300, 300, 400), W, H)).toEqual({
      bubble: { bottom: 510, left: 24, maxWidth: 260 },
      arrow: null,
    });
  });

  it.each([
    // The task panel: the whole window's height at its left edge.
    ["beside a target that reaches the top", target(0, 0, 360, 800), { top: 10, left: 370 }],
    ["inside one that also fills the side", target(0, 60, 1100, 700), { top: 70, left: 10 }],
  ])("with no arrow and no room above, sets the bubble %s", (_, rect, edges) => {
    expect(placeTour("none", rect, W, H)).toEqual({
      bubble: { ...edges, maxWidth: 260 },
      arrow: null,
    });
  });

  describe("near the window's edges", () => {
    it.each([
      // A target at the right edge: the bubble keeps its right edge inside the window.
      ["up", target(1230, 10), { top: 80, right: 18, maxWidth: 260 }],
      // So close to the edge that its centre rule would leave the window: held at the margin.
      ["up", target(1260, 10, 30), { top: 80, right: 10, maxWidth: 260 }],
      // At the left edge: aligned by its left edge just left of the arrow.
      ["down", target(20, 760), { bottom: 90, left: 28, maxWidth: 260 }],
      ["down", target(0, 760, 10), { bottom: 90, left: 10, maxWidth: 260 }],
      // Pointed at from a side with room for the narrowest bubble, which shrinks to fit.
      ["right", target(250, 400), { top: 410, centre: "y", right: 1080, maxWidth: 190 }],
      ["left", target(1000, 400), { top: 410, centre: "y", left: 1090, maxWidth: 180 }],
    ] as const)("arrow %s, target %o", (arrow, rect, bubble) => {
      expect(placeTour(arrow, rect, W, H).bubble).toEqual(bubble);
    });

    it.each([
      // No room on the wanted side: the bubble goes to the other one, the arrow turned with it.
      ["right", target(50, 400), "left", { top: 410, centre: "y", left: 140, maxWidth: 260 }],
      ["left", target(1180, 400), "right", { top: 410, centre: "y", right: 150, maxWidth: 260 }],
      ["down", target(600, 0), "up", { top: 70, left: 620, centre: "x", maxWidth: 260 }],
      ["up", target(600, 760), "down", { bottom: 90, left: 620, centre: "x", maxWidth: 260 }],
      // A target as wide as the window: neither side has room, so the bubble goes below.
      [
        "right",
        target(0, 300, 1280, 40),
        "up",
        { top: 390, left: 640, centre: "x", maxWidth: 260 },
      ],
    ] as const)("arrow %s at %o turns %s", (arrow, rect, turned, bubble) => {
      const placement = placeTour(arrow, rect, W, H);
      expect(placement.bubble).toEqual(bubble);
      expect(placement.arrow?.rotation).toBe({ up: 0, down: 180, right: 90, left: 270 }[turned]);
    });

    it.each([
      // The menu's button at the top right: level with its top, not above the window.
      [target(1230, 20, 32, 32), { top: 20, right: 100, maxWidth: 260 }],
      [target(1230, 2, 32, 32), { top: 10, right: 100, maxWidth: 260 }],
      // A target near the bottom: level with its bottom, or at the margin.
      [target(900, 760), { bottom: 20, right: 430, maxWidth: 260 }],
      [target(900, 785), { bottom: 10, right: 430, maxWidth: 260 }],
    ])("beside a target near the top or bottom at %o, keeps the bubble inside", (rect, bubble) => {
      expect(placeTour("right", rect, W, H).bubble).toEqual(bubble);
    });

    it("points at the part of a target that shows, from inside the window", () => {
      // A play button past the right edge of an 800 px window.
      const { arrow } = placeTour("right", target(830, 300, 24, 24), 800, 600);
      expect(arrow).toEqual({ top: 296, left: 756, rotation: 90 });
    });

    it.each([
      ["up", target(10, 10)],
      ["down", target(600, 5)],
      ["left", target(1270, 400, 30)],
      ["right", target(-20, 780, 40, 40)],
    ] as const)("never draws the arrow outside the window (%s at %o)", (arrow, rect) => {
      const drawn = placeTour(arrow, rect, W, H).arrow!;
      expect(drawn.left).toBeGreaterThanOrEqual(0);
      expect(drawn.top).toBeGreaterThanOrEqual(0);
      expect(drawn.left + 24).toBeLessThanOrEqual(W);
      expect(drawn.top + 32).toBeLessThanOrEqual(H);
    });
  });
});
describe("the spotlight", () => {
  it("clears a circle 80 px beyond half the target's longer side", () => {
    expect(spotlightRadius(target(0, 0, 40, 20))).toBe(100);
    expect(spotlightRadius(target(0, 0, 20, 300))).toBe(230);
  });
});
