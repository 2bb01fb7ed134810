export interface Rect {
  top: number;
  left: number;
  right: number;
  bottom: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface PlacementRequest {
  anchor: Rect;
  popover: Size;
  viewport: Size;
  /** Which edge of the anchor the popover lines up with horizontally. */
  align?: "start" | "end";
  /** The side tried first; the other is used only when it has more room. */
  prefer?: "below" | "above";
  /** Space between the anchor and the popover. */
  gap?: number;
  /** The popover never comes closer than this to a window edge. */
  margin?: number;
}

export interface Placement {
  top: number;
  left: number;
  side: "below" | "above";
}

/**
 * Where a popover goes beside its anchor: on the preferred side while it fits there (or while that
 * side still has more room than the other), lined up with the anchor's start or end edge, and
 * pulled back inside the window.
 */
export function placePopover({
  anchor,
  popover,
  viewport,
  align = "start",
  prefer = "below",
  gap = 4,
  margin = 8,
}: PlacementRequest): Placement {
  const room = {
    below: viewport.height - anchor.bottom - gap - margin,
    above: anchor.top - gap - margin,
  };
  const other = prefer === "below" ? "above" : "below";
  const side = popover.height <= room[prefer] || room[prefer] >= room[other] ? prefer : other;
  const rawTop = side === "below" ? anchor.bottom + gap : anchor.top - gap - popover.height;
  const rawLeft = align === "start" ? anchor.left : anchor.right - popover.width;
  return {
    side,
    top: clamp(rawTop, margin, viewport.height - popover.height - margin),
    left: clamp(rawLeft, margin, viewport.width - popover.width - margin),
  };
}

function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, Math.max(low, high)));
}
