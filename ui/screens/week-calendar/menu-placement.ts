export interface Point {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

/** The menu never comes closer than this to a window edge. */
export const MENU_MARGIN = 8;

/** Along one axis: from the pointer when it fits, else ending at it, else pushed inside. */
function along(at: number, size: number, room: number): number {
  if (at + size + MENU_MARGIN <= room) return at;
  if (at - size - MENU_MARGIN >= 0) return at - size;
  return Math.max(MENU_MARGIN, room - size - MENU_MARGIN);
}

/**
 * Where the event menu's card goes for a press at `pointer`: below and right of it when it fits,
 * otherwise above or left of it, otherwise as far inside the window as it can be.
 */
export function placeMenu(pointer: Point, card: Size, window: Size): { top: number; left: number } {
  return {
    top: along(pointer.y, card.height, window.height),
    left: along(pointer.x, card.width, window.width),
  };
}

/** Whether a list opening below the action row would end closer than 8 px to the window's foot. */
export const opensUpward = (listBottom: number, windowHeight: number): boolean =>
  listBottom > windowHeight - MENU_MARGIN;

/** The "Novo evento" card: 320 px wide, near the point, kept inside the window. */
export function placeNewEvent(
  point: Point,
  window: Size,
): { left: number; top: number; maxHeight: number } {
  return {
    left: Math.min(point.x, window.width - 340),
    top: Math.max(20, Math.min(point.y + 10, window.height - 380)),
    maxHeight: window.height - 40,
  };
}
