import type { TourArrow } from "./tour-steps";

/** Distances of the overlay's drawing, in CSS pixels. */
export const TOUR_GAP = 18;
export const TOUR_ARROW_LENGTH = 26;
export const TOUR_MARGIN = 10;
export const TOUR_BUBBLE_WIDTH = 260;

/** How far the bubble stands off the target, beyond the arrow. */
const BUBBLE_OFFSET = 50;
const HALF_BUBBLE = TOUR_BUBBLE_WIDTH / 2;
/** Half the arrow's 24 × 32 box. */
const ARROW_HALF_WIDTH = 12;
const ARROW_HALF_HEIGHT = 16;
/** From the target's top to the top of an arrow standing above it. */
const ARROW_ABOVE = TOUR_GAP + TOUR_ARROW_LENGTH;
/** Above this, a bubble set over its target would leave the window. */
const ROOM_ABOVE = 120;

export interface TargetRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

/** Where the bubble goes: each edge is a distance from the window's matching edge. */
export interface BubblePlacement {
  top?: number;
  bottom?: number;
  left?: number;
  right?: number;
  maxWidth: number;
  /** The bubble is centred on `left` (x) or `top` (y) rather than starting there. */
  centre?: "x" | "y";
}

export interface ArrowPlacement {
  top: number;
  left: number;
  rotation: number;
}

export interface TourPlacement {
  bubble: BubblePlacement;
  arrow: ArrowPlacement | null;
}

const ROTATION: Record<Exclude<TourArrow, "none">, number> = {
  up: 0,
  down: 180,
  right: 90,
  left: 270,
};

/** Centred on the target, unless that would push the bubble past a side of the window. */
function horizontal(
  cx: number,
  windowWidth: number,
): Pick<BubblePlacement, "left" | "right" | "centre"> {
  if (cx + HALF_BUBBLE > windowWidth - TOUR_MARGIN) {
    return { right: Math.max(TOUR_MARGIN, windowWidth - (cx + ARROW_HALF_WIDTH)) };
  }
  if (cx - HALF_BUBBLE < TOUR_MARGIN) {
    return { left: Math.max(TOUR_MARGIN, cx - ARROW_HALF_WIDTH) };
  }
  return { left: cx, centre: "x" };
}

/** The bubble and arrow for a target `rect` in a window of `width` × `height`. */
export function placeTour(
  arrow: TourArrow,
  rect: TargetRect,
  width: number,
  height: number,
): TourPlacement {
  const cx = rect.left + rect.width / 2;
  const cy = rect.top + rect.height / 2;
  switch (arrow) {
    case "up":
      return {
        bubble: {
          top: rect.bottom + BUBBLE_OFFSET,
          maxWidth: TOUR_BUBBLE_WIDTH,
          ...horizontal(cx, width),
        },
        arrow: { top: rect.bottom + TOUR_GAP, left: cx - ARROW_HALF_WIDTH, rotation: ROTATION.up },
      };
    case "down":
      return {
        bubble: {
          bottom: height - rect.top + BUBBLE_OFFSET,
          maxWidth: TOUR_BUBBLE_WIDTH,
          ...horizontal(cx, width),
        },
        arrow: {
          top: rect.top - ARROW_ABOVE,
          left: cx - ARROW_HALF_WIDTH,
          rotation: ROTATION.down,
        },
      };
    case "right":
      return {
        bubble: {
          top: cy,
          centre: "y",
          right: width - rect.left + BUBBLE_OFFSET,
          maxWidth: Math.max(120, Math.min(TOUR_BUBBLE_WIDTH, rect.left - 60)),
        },
        arrow: {
          top: cy - ARROW_HALF_HEIGHT,
          left: rect.left - ARROW_ABOVE,
          rotation: ROTATION.right,
        },
      };
    case "left":
      return {
        bubble: {
          top: cy,
          centre: "y",
          left: rect.right + BUBBLE_OFFSET,
          maxWidth: Math.max(120, Math.min(TOUR_BUBBLE_WIDTH, width - rect.right - 60)),
        },
        arrow: {
          top: cy - ARROW_HALF_HEIGHT,
          left: rect.right + TOUR_GAP,
          rotation: ROTATION.left,
        },
      };
    case "none": {
      if (rect.top >= ROOM_ABOVE) {
        return {
          bubble: {
            bottom: height - rect.top + TOUR_MARGIN,
            left: rect.left,
            maxWidth: TOUR_BUBBLE_WIDTH,
          },
          arrow: null,
        };
      }
      // A target that reaches the window's top (the task panel does) leaves the bubble no room
      // above it: it goes beside the target's top, or inside that corner when the side is full.
      const beside = rect.right + TOUR_MARGIN + TOUR_BUBBLE_WIDTH <= width - TOUR_MARGIN;
      return {
        bubble: {
          top: Math.max(TOUR_MARGIN, rect.top + TOUR_MARGIN),
          left: beside ? rect.right + TOUR_MARGIN : rect.left + TOUR_MARGIN,
          maxWidth: TOUR_BUBBLE_WIDTH,
        },
        arrow: null,
      };
    }
  }
}

/** The spotlight's clear circle around a target: its radius, in pixels. */
export function spotlightRadius(rect: TargetRect): number {
  return Math.max(rect.width, rect.height) / 2 + 80;
}
