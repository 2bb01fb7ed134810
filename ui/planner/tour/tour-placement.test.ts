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
      // A target at the left edge pointed at from the left side: the bubble never shrinks below 120.
      ["right", target(50, 400), { top: 410, centre: "y", right: 1280, maxWidth: 120 }],
      ["right", target(250, 400), { top: 410, centre: "y", right: 1080, maxWidth: 190 }],
      // At the right edge, pointed at from the right.
      ["left", target(1180, 400), { top: 410, centre: "y", left: 1270, maxWidth: 120 }],
      ["left", target(1000, 400), { top: 410, centre: "y", left: 1090, maxWidth: 180 }],
    ] as const)("arrow %s, target %o", (arrow, rect, bubble) => {
      expect(placeTour(arrow, rect, W, H).bubble).toEqual(bubble);
    });

    it("at the top edge, an arrow pointing down is drawn above the window", () => {
      expect(placeTour("down", target(600, 0), W, H).arrow).toEqual({
        top: -44,
        left: 608,
        rotation: 180,
      });
    });
  });
});

describe("the spotlight", () => {
  it("clears a circle 80 px beyond half the target's longer side", () => {
    expect(spotlightRadius(target(0, 0, 40, 20))).toBe(100);
    expect(spotlightRadius(target(0, 0, 20, 300))).toBe(230);
  });
});
