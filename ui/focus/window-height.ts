/** The focus window's width whenever it follows its card's height. */
export const FOCUS_WINDOW_WIDTH = 330;

/**
 * The height to give the window for a card measured at `measured` px, or null to leave it: a
 * change under 2 px (a rounding wobble) is not worth a resize.
 */
export function heightToSend(lastSent: number, measured: number): number | null {
  const height = Math.ceil(measured);
  return Math.abs(height - lastSent) >= 2 ? height : null;
}
