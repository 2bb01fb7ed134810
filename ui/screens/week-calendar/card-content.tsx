import { RepeatMark } from "@/planner/recurrence/repeat-mark";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { showsInlineTime, shownTitle, type CardVariant } from "./card-look";
import { clockTime } from "./time-text";

export interface CardContentProps {
  item: CalendarItem;
  variant: CardVariant;
  /** The card's drawn width in px, which decides whether a medium card shows its time. */
  width: number;
  dimmed: boolean;
  /** The colour of the times. */
  timeClass: string;
  timeColor?: string;
  /** The root's place in the card. */
  className?: string;
  /** Each line clips itself, with an ellipsis, instead of running up to the card's clip. */
  clipsLines?: boolean;
}

// The card clips whatever does not fit it, once: a clip of every line of every card made the
// browser's paint and layerization of each frame about a quarter slower on a full week. Only a
// title with a time after it clips itself (with an ellipsis), not to run under the time, and so
// do the lines of a card that asks for it; clipped without becoming a scroll container (overflow:
// hidden would).
const CUT_AT_CARD = "whitespace-nowrap";
const ELLIPSIS = "overflow-clip text-ellipsis whitespace-nowrap";

/** What a card says: its title and, room permitting, its times. */
export function CardContent({
  item,
  variant,
  width,
  dimmed,
  timeClass,
  timeColor,
  className = "",
  clipsLines = false,
}: CardContentProps) {
  const title = shownTitle(item);
  const struck = dimmed ? "line-through" : "";
  const line = clipsLines ? ELLIPSIS : CUT_AT_CARD;
  const titleClass = `${line} ${struck}`;
  // The card's spoken name already says the times, in words. Drawn by CSS from an attribute, the
  // digits stay out of the card's text, so its visible label is its title, which is where its
  // name starts (WCAG's "label in name").
  const times = (text: string) => ({
    "data-times": text,
    "aria-hidden": true,
    style: { color: timeColor },
  });
  const timesClass = `shrink-0 ${timeClass} before:content-[attr(data-times)]`;
  const mark = item.repeatText ? <RepeatMark text={item.repeatText} size={9} /> : null;
  if (variant === "compact") {
    return (
      <div
        className={`${className} flex h-full items-center gap-[0.2rem] px-[0.3rem] text-[11px] leading-none`}
      >
        {mark}
        <span className={titleClass}>{title}</span>
      </div>
    );
  }
  if (variant === "medium") {
    const timed = showsInlineTime(item.title, width);
    return (
      <div
        className={`${className} flex items-baseline gap-[0.3rem] px-[0.35rem] pt-[0.1rem] text-[0.72rem] leading-tight`}
      >
        {mark}
        <span className={`${timed ? ELLIPSIS : line} ${struck} font-medium`}>{title}</span>
        {timed && (
          <span {...times(clockTime(item.start))} className={`${timesClass} text-[0.65rem]`} />
        )}
      </div>
    );
  }
  return (
    <div className={`${className} px-[0.35rem] pt-[0.15rem] text-[0.72rem] leading-tight`}>
      <div className={`${titleClass} flex items-center gap-[0.25rem] font-medium`}>
        {mark}
        {title}
      </div>
      <div
        {...times(`${clockTime(item.start)} – ${clockTime(item.end)}`)}
        className={`${timesClass} ${line} text-[0.65rem]`}
      />
    </div>
  );
}
