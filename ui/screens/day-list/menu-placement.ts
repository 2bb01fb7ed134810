export interface VerticalRange {
  top: number;
  bottom: number;
}

export const CATEGORY_MENU_HEIGHT = 240;
export const DURATION_MENU_HEIGHT = 200;
const ROOM = 8;

/**
 * Which way a menu of `wanted` pixels opens from `button` inside `view`, and how tall it may be:
 * upwards only when it does not fit below and there is more room above.
 */
export function menuPlacement(button: VerticalRange, view: VerticalRange, wanted: number) {
  const below = view.bottom - button.bottom - ROOM;
  const above = button.top - view.top - ROOM;
  const up = below < wanted && above > below;
  return {
    side: up ? ("above" as const) : ("below" as const),
    maxHeight: Math.max(80, Math.min(wanted, up ? above : below)),
  };
}
