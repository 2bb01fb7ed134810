import { memo, useCallback } from "react";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { spokenItemName } from "@/planner/helpers/spoken-item-name";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { CardContent } from "./card-content";
import { cardGap, cardVariant, isDimmed } from "./card-look";
import { MIN_DRAWN_HEIGHT } from "./grid-geometry";
import { useGridStores, type CardGesture } from "./grid-stores";
import { MoveTooltip } from "./move-tooltip";
import { useStoreValue } from "./value-store";

export interface EventCardProps {
  item: CalendarItem;
  top: number;
  height: number;
  /** Position and size of the card's share among the items it overlaps. */
  index: number;
  count: number;
  /** The day column's width in px. */
  columnWidth: number;
  /** Marked for the guided tour. */
  tour: boolean;
}

// The strips lie over the card's top and bottom edges as cells of the card's own grid, and come
// after its content so that they take the pointer there.
const RESIZE_STRIP =
  "col-start-1 cursor-ns-resize transition-colors motion-reduce:transition-none hover:bg-white/25";

/**
 * One entry on the week. It reports nothing itself: the grid reads a press, click or right-click
 * from its `data-card-id` and `data-resize` marks. Memoised, so a card whose item and place are
 * unchanged does not draw again while another card moves.
 */
export const EventCard = memo(function EventCard({
  item,
  top,
  height,
  index,
  count,
  columnWidth,
  tour,
}: EventCardProps) {
  const { gesture } = useGridStores();
  const role = useStoreValue(
    gesture,
    useCallback(
      (current: CardGesture | null) => (current?.id === item.id ? current.mode : null),
      [item.id],
    ),
  );
  const variant = cardVariant(item);
  const compact = variant === "compact";
  const dimmed = isDimmed(item);
  const google = item.isGoogleEvent === true;
  const share = 100 / count;
  const gap = cardGap(count);
  const palette = google
    ? null
    : resolveCategoryColor(item.categoryId, item.type, item.categoryColor);

  const drawnHeight = Math.max(MIN_DRAWN_HEIGHT, compact ? height - 2 : height);
  return (
    <div
      data-card-id={item.id}
      data-onboarding-id={tour ? "calendar-event" : undefined}
      role="button"
      tabIndex={0}
      aria-haspopup="menu"
      aria-label={spokenItemName(item)}
      className={`pointer-events-auto grid min-h-0 grid-cols-1 grid-rows-[0.25rem_minmax(0,1fr)_0.25rem] rounded-md ${role ? "" : "overflow-clip"} text-white outline-none focus-visible:ring-2 focus-visible:ring-primary ${
        google
          ? "border border-dashed border-primary-light/60 bg-primary/10 text-primary-mist"
          : // A transparent right border, under the card's fill, keeps cut text off its edge.
            "cursor-grab border-r-[0.3rem] border-l-4 border-r-transparent"
      } ${role === "move" ? "z-30 cursor-grabbing shadow-xl" : role === "resize" ? "z-20 shadow-xl" : ""}`}
      style={{
        // At rest in the column's flow: a positioned box is a layer of its own, and every hit
        // test and frame walks all of them. Each card is lowered by its top margin and hands the
        // height it took back through a negative bottom margin; the two collapse into the
        // distance to the next card's top, so every card starts from its band's top edge.
        // Block flow lays a column out again in less time than a grid cell shared by all its
        // cards. While it follows the pointer, positioned: then its moves lay out and paint
        // only itself.
        ...(role
          ? { position: "absolute", top, left: `${index * share}%` }
          : {
              marginTop: top,
              marginBottom: -(top + drawnHeight),
              marginLeft: `${index * share}%`,
            }),
        height: drawnHeight,
        width: `calc(${share}% - ${gap}px)`,
        opacity: role ? 0.85 : dimmed ? 0.35 : undefined,
        borderLeftColor: palette?.border,
        backgroundColor: palette?.background,
      }}
    >
      {/* At rest the card clips its content; the moved card lets its tooltip out above it. */}
      <CardContent
        item={item}
        variant={variant}
        width={(columnWidth * share) / 100 - gap}
        dimmed={dimmed}
        timeClass={google ? "text-primary-pale" : ""}
        timeColor={palette?.text}
        className={`col-start-1 row-span-3 row-start-1 ${role ? "overflow-clip" : ""}`}
        // A Google card's dashed border runs all round it, so its lines stop short of it.
        clipsLines={google}
      />
      {!google && (
        <>
          <div
            data-resize="top"
            aria-hidden="true"
            className={`${RESIZE_STRIP} row-start-1 rounded-t-md`}
          />
          <div
            data-resize="bottom"
            aria-hidden="true"
            className={`${RESIZE_STRIP} row-start-3 rounded-b-md`}
          />
        </>
      )}
      {role === "move" && <MoveTooltip />}
    </div>
  );
});
