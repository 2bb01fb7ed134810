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
/** Beside a target: the offset, the narrowest bubble and the margin. */
const ROOM_BESIDE = BUBBLE_OFFSET + 120 + TOUR_MARGIN;
/** Below or above a target: the offset, a bubble of two lines and its skip link, the margin. */
const ROOM_ACROSS = BUBBLE_OFFSET + 100 + TOUR_MARGIN;
/** From the middle of a bubble beside its target to its top or bottom, with room to spare. */
const HALF_BUBBLE_HEIGHT = 60;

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

/**
 * The side the bubble goes to: the step's own when the window has room there, else the opposite
 * one, else across (below, or above when below is full). A bubble never leaves the window because
 * its target sits near an edge.
 */
export function fittingArrow(
  arrow: TourArrow,
  rect: TargetRect,
  width: number,
  height: number,
): TourArrow {
  const room: Record<Exclude<TourArrow, "none">, boolean> = {
    right: rect.left >= ROOM_BESIDE,
    left: width - rect.right >= ROOM_BESIDE,
    up: height - rect.bottom >= ROOM_ACROSS,
    down: rect.top >= ROOM_ACROSS,
  };
  if (arrow === "none" || room[arrow]) return arrow;
  const opposite = { right: "left", left: "right", up: "down", down: "up" } as const;
  if (room[opposite[arrow]]) return opposite[arrow];
  const across = arrow === "up" || arrow === "down" ? ["left", "right"] : ["up", "down"];
  return (across as Array<Exclude<TourArrow, "none">>).find((side) => room[side]) ?? arrow;
}

/** The part of `rect` inside the window; a target cut by its edge is pointed at where it shows. */
function visiblePart(rect: TargetRect, width: number, height: number): TargetRect {
  const left = Math.min(Math.max(rect.left, 0), width);
  const top = Math.min(Math.max(rect.top, 0), height);
  const right = Math.max(Math.min(rect.right, width), left);
  const bottom = Math.max(Math.min(rect.bottom, height), top);
  return { left, top, right, bottom, width: right - left, height: bottom - top };
}

/** Beside the target, centred on its middle unless that would cross the window's top or bottom. */
function besideVertically(
  rect: TargetRect,
  height: number,
): Pick<BubblePlacement, "top" | "bottom" | "centre"> {
  const cy = rect.top + rect.height / 2;
  // Level with the target's top edge: the corner above it holds the window's own buttons.
  if (cy < HALF_BUBBLE_HEIGHT + TOUR_MARGIN) return { top: Math.max(TOUR_MARGIN, rect.top) };
  if (cy > height - HALF_BUBBLE_HEIGHT - TOUR_MARGIN) {
    return { bottom: Math.max(TOUR_MARGIN, height - rect.bottom) };
  }
  return { top: cy, centre: "y" };
}

/** How far the arrow bobs up and down as it points. */
const ARROW_BOB = 4;

/** The arrow's box kept inside the window, so it never points from beyond an edge. */
function inWindow(arrow: ArrowPlacement | null, width: number, height: number) {
  if (!arrow) return null;
  return {
    ...arrow,
    top: Math.min(Math.max(arrow.top, ARROW_BOB), height - ARROW_HALF_HEIGHT * 2),
    left: Math.min(Math.max(arrow.left, 0), width - ARROW_HALF_WIDTH * 2),
  };
}

/** The bubble and arrow for a target `rect` in a window of `width` × `height`. */
export function placeTour(
  wanted: TourArrow,
  target: TargetRect,
  width: number,
  height: number,
): TourPlacement {
  const rect = visiblePart(target, width, height);
  const arrow = fittingArrow(wanted, rect, width, height);
  const placement = placeOnSide(arrow, rect, width, height);
  return { ...placement, arrow: inWindow(placement.arrow, width, height) };
}

function placeOnSide(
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
          ...besideVertically(rect, height),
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
          ...besideVertically(rect, height),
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
