import { useCallback } from "react";
import { useGridStores, type GridSelection } from "./grid-stores";
import { clipToDay } from "./slot-maths";
import { clockTime } from "./time-text";
import { useStoreValue } from "./value-store";

interface Marks {
  top: number;
  bottom: number;
  startText: string;
  endText: string | null;
}

const sameMarks = (a: Marks | null, b: Marks | null) =>
  a === b ||
  (a !== null &&
    b !== null &&
    a.top === b.top &&
    a.bottom === b.bottom &&
    a.startText === b.startText &&
    a.endText === b.endText);

const CHIP =
  "absolute left-0 rounded bg-danger px-[0.3rem] py-px text-[10px] leading-[1.3] font-semibold whitespace-nowrap text-planner";

/** The selected range's start and end lines on one day column. */
export function SelectionMarks({ day }: { day: Date }) {
  const { selection } = useGridStores();
  const marks = useStoreValue(
    selection,
    useCallback(
      ({ active, persistent }: GridSelection): Marks | null => {
        const range = active ?? persistent;
        const clip = range && clipToDay(range, day);
        if (!clip) return null;
        // The active selection shows its end once it is more than an instant.
        const single = active !== null && active.start.getTime() === active.end.getTime();
        return {
          top: clip.top,
          bottom: clip.bottom,
          startText: clockTime(clip.start),
          endText: single ? null : clockTime(clip.end),
        };
      },
      [day],
    ),
    sameMarks,
  );
  if (!marks) return null;
  return (
    <div aria-hidden="true" className="pointer-events-none absolute inset-0 z-[35]">
      <div className="absolute inset-x-0 h-[2px] bg-danger" style={{ top: marks.top - 1 }} />
      <span className={CHIP} style={{ top: marks.top - 15 }}>
        {marks.startText}
      </span>
      {marks.endText !== null && (
        <>
          <div className="absolute inset-x-0 h-[2px] bg-danger" style={{ top: marks.bottom - 1 }} />
          <span className={CHIP} style={{ top: marks.bottom + 1 }}>
            {marks.endText}
          </span>
        </>
      )}
    </div>
  );
}
