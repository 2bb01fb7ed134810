import { memo, useMemo } from "react";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { DropPreview } from "./drop-preview";
import { EventCard } from "./event-card";
import { cardBox, GRID_HEIGHT } from "./grid-geometry";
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
      {items.map((item) => {
        const { top, height } = cardBox(item);
        const place = layout.get(item.id) ?? { index: 0, count: 1 };
        return (
          <EventCard
            key={item.id}
            item={item}
            top={top}
            height={height}
            index={place.index}
            count={place.count}
            columnWidth={columnWidth}
            tour={tourEventIds?.has(item.id) ?? false}
          />
        );
      })}
      <SelectionMarks day={day} />
      <DropPreview day={day} />
    </div>
  );
});
