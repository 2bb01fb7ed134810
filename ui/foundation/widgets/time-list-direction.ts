/** Heights the two lists of the time picker take when open, in pixels. */
export const LIST_HEIGHT = { hours: 208, minutes: 170 } as const;

/**
 * A list opens upwards only when it does not fit below its button and there is more room above
 * than below.
 */
export function timeListDirection(space: {
  below: number;
  above: number;
  listHeight: number;
}): "down" | "up" {
  return space.below < space.listHeight && space.above > space.below ? "up" : "down";
}
