import { memo, useMemo, useRef } from "react";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { BAND_HEIGHT, keepUnchanged, placeInBands, type PlacedCard } from "./day-bands";
import { DropPreview } from "./drop-preview";
import { EventCard } from "./event-card";
import { GRID_HEIGHT } from "./grid-geometry";
import { useGridStores, type CardGesture } from "./grid-stores";
import { LoadingBlocks } from "./loading-blocks";
import { overlapLayout } from "./overlap-layout";
import { SelectionMarks } from "./selection-marks";
import { useStoreValue } from "./value-store";

export interface DayColumnProps {
  day: Date;
  /** 0 for Sunday. */
  column: number;
  items: readonly CalendarItem[];
  isLoading: boolean;
  columnWidth: number;
  tourEventIds?: ReadonlySet<string>;
}

const gestureCard = (gesture: CardGesture | null) => gesture?.id ?? null;

const dayName = new Intl.DateTimeFormat("pt-BR", {
  weekday: "long",
  day: "numeric",
  month: "long",
});

interface CardBandProps {
  cards: readonly PlacedCard[];
  /** Holds the card being moved or resized, which goes above the other bands. */
  raised: boolean;
  columnWidth: number;
  tourEventIds?: ReadonlySet<string>;
}

/**
 * Three hours of a day. Each band is painted on its own, so that a card moving, or taking a new
 * width beside it, paints its band again and not the whole day of cards. A band takes no pointer
 * itself: a card running on past its band's bottom must still be pressed there, under the next
 * band.
 */
const CardBand = memo(function CardBand({
  cards,
  raised,
  columnWidth,
  tourEventIds,
}: CardBandProps) {
  return (
    <div
      className={`pointer-events-none relative isolate flow-root ${raised ? "z-10" : ""}`}
      style={{ height: BAND_HEIGHT }}
    >
      {cards.map((card) => (
        <EventCard
          key={card.item.id}
          {...card}
          columnWidth={columnWidth}
          tour={tourEventIds?.has(card.item.id) ?? false}
        />
      ))}
    </div>
  );
});

/** One day of the week: its cards side by side where they overlap, and what floats over them. */
export const DayColumn = memo(function DayColumn({
  day,
  column,
  items,
  isLoading,
  columnWidth,
  tourEventIds,
}: DayColumnProps) {
  const layout = useMemo(() => overlapLayout(items), [items]);
  const shown = useRef<PlacedCard[][] | null>(null);
  const bands = useMemo(
    () => keepUnchanged(shown.current, placeInBands(items, layout)),
    [items, layout],
  );
  // Read on the next render, to keep the bands that did not change; a render React throws away
  // only leaves an older set to compare against.
  shown.current = bands;
  const pressed = useStoreValue(useGridStores().gesture, gestureCard);
  // The column of the card being moved or resized goes above the others, so that its tooltip and
  // shadow are not drawn under the next day's cards.
  const raised = pressed !== null && layout.has(pressed);
  return (
    <div
      role="group"
      aria-label={dayName.format(day)}
      // Each day a layer of its own: a card moving or changing width repaints and rasterises its
      // column, not the whole week of 1 000 cards.
      className={`relative flow-root border-l border-line/60 will-change-transform ${raised ? "z-10" : ""}`}
      style={{ height: GRID_HEIGHT }}
    >
      {isLoading && <LoadingBlocks column={column} />}
      {bands.map((cards, band) => (
        <CardBand
          key={band}
          cards={cards}
          raised={raised && cards.some((card) => card.item.id === pressed)}
          columnWidth={columnWidth}
          tourEventIds={tourEventIds}
        />
      ))}
      <SelectionMarks day={day} />
      <DropPreview day={day} />
    </div>
  );
});
