/** The launcher's top-left corner in window pixels. */
export interface LauncherPosition {
  x: number;
  y: number;
}

export const LAUNCHER_POSITION_KEY = "nivo_floating_launcher_pos";
export const LAUNCHER_SIZE = 64;
/** Room kept between the launcher and the window's right and bottom edges. */
const EDGE_ROOM = 8;
/** How far a press must travel (across plus down) before it becomes a drag. */
export const DRAG_THRESHOLD = 5;

/** A stored position, or null when the text is not an object with two finite numbers. */
export function parseLauncherPosition(text: string | null): LauncherPosition | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const { x, y } = value as Record<string, unknown>;
  return typeof x === "number" && Number.isFinite(x) && typeof y === "number" && Number.isFinite(y)
    ? { x, y }
    : null;
}

/** Keeps the whole launcher inside a window of `width` × `height`. */
export function clampLauncherPosition(
  position: LauncherPosition,
  { width, height }: { width: number; height: number },
): LauncherPosition {
  const clamp = (value: number, max: number) => Math.min(Math.max(value, 0), Math.max(0, max));
  return {
    x: clamp(position.x, width - LAUNCHER_SIZE - EDGE_ROOM),
    y: clamp(position.y, height - LAUNCHER_SIZE - EDGE_ROOM),
  };
}

/** Whether the pointer has gone far enough from the press for a drag rather than a click. */
export const movedEnough = (from: LauncherPosition, to: LauncherPosition): boolean =>
  Math.abs(to.x - from.x) + Math.abs(to.y - from.y) >= DRAG_THRESHOLD;
