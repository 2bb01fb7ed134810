import type { CalendarItem } from "@/planner/store/calendar-item";
import { cardBox, GRID_HEIGHT, SLOT_HEIGHT } from "./grid-geometry";
import type { OverlapSlot } from "./overlap-layout";

/** A day column is drawn as stacked bands of three hours, each holding the cards that start in it. */
export const BAND_HEIGHT = 6 * SLOT_HEIGHT;
export const BAND_COUNT = GRID_HEIGHT / BAND_HEIGHT;

/** A card as its band draws it: its top from the band's top edge, and its share of the day. */
export interface PlacedCard {
  item: CalendarItem;
  top: number;
  height: number;
  index: number;
  count: number;
}

const bandOf = (top: number): number =>
  Math.min(BAND_COUNT - 1, Math.max(0, Math.floor(top / BAND_HEIGHT)));

/** A day's cards sorted into the bands their tops fall in, in the order of `items`. */
export function placeInBands(
  items: readonly CalendarItem[],
  layout: ReadonlyMap<string, OverlapSlot>,
): PlacedCard[][] {
  const bands: PlacedCard[][] = Array.from({ length: BAND_COUNT }, () => []);
  for (const item of items) {
    const { top, height } = cardBox(item);
    const band = bandOf(top);
    const { index, count } = layout.get(item.id) ?? { index: 0, count: 1 };
    bands[band].push({ item, top: top - band * BAND_HEIGHT, height, index, count });
  }
  return bands;
}

const sameCard = (a: PlacedCard, b: PlacedCard) =>
  a.item === b.item &&
  a.top === b.top &&
  a.height === b.height &&
  a.index === b.index &&
  a.count === b.count;

/**
 * The new bands, each replaced by its previous array when it holds the same cards in the same
 * places, so that a band nothing happened in is not drawn again.
 */
export function keepUnchanged(
  previous: readonly PlacedCard[][] | null,
  next: PlacedCard[][],
): PlacedCard[][] {
  return next.map((cards, band) => {
    const before = previous?.[band];
    return before &&
      before.length === cards.length &&
      before.every((card, i) => sameCard(card, cards[i]))
      ? before
      : cards;
  });
}
