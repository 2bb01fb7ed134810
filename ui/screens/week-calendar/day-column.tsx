import { memo, useMemo } from "react";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { DropPreview } from "./drop-preview";
import { EventCard } from "./event-card";
import { cardBox, GRID_HEIGHT } from "./grid-geometry";
import { LoadingBlocks } from "./loading-blocks";
import { overlapLayout } from "./overlap-layout";
import { SelectionMarks } from "./selection-marks";

export interface DayColumnProps {
  day: Date;
  /** 0 for Sunday. */
  column: number;
  items: readonly CalendarItem[];
  isLoading: boolean;
  columnWidth: number;
  tourEventIds?: ReadonlySet<string>;
}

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
  return (
    <div
      role="group"
      aria-label={dayName.format(day)}
      className="relative grid grid-cols-1 border-l border-line/60"
      style={{ gridTemplateRows: `${GRID_HEIGHT}px` }}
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
