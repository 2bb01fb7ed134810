import { useEffect, useState } from "react";
import { SLOT_HEIGHT, SLOT_MINUTES, TIME_COLUMN_WIDTH } from "./grid-geometry";
import { clockTime } from "./time-text";

/** Where the current-time line sits: px from the grid's top for the seconds since midnight. */
export const nowTop = (now: Date): number =>
  ((now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds()) / (SLOT_MINUTES * 60)) *
  SLOT_HEIGHT;

/**
 * The red line across today's column at the current time. It keeps its own one-second clock, so
 * the ticking re-renders only the line.
 */
export function NowMark({ weekStart, now }: { weekStart: Date; now: () => Date }) {
  const [current, setCurrent] = useState(now);
  useEffect(() => {
    const timer = window.setInterval(() => setCurrent(now()), 1000);
    return () => window.clearInterval(timer);
  }, [now]);

  const days = Math.round(
    (new Date(current.getFullYear(), current.getMonth(), current.getDate()).getTime() -
      weekStart.getTime()) /
      86_400_000,
  );
  if (days < 0 || days > 6) return null;
  const columns = `(100% - ${TIME_COLUMN_WIDTH}px)`;
  return (
    <div
      data-testid="now-mark"
      aria-hidden="true"
      className="pointer-events-none absolute z-40 h-[0.125rem] bg-danger"
      style={{
        top: nowTop(current),
        left: `calc(${TIME_COLUMN_WIDTH}px + ${days} * ${columns} / 7)`,
        width: `calc(${columns} / 7)`,
      }}
    >
      <span className="absolute top-1/2 left-0 h-[0.5rem] w-[0.5rem] -translate-x-1/2 -translate-y-1/2 rounded-full bg-danger" />
      <span className="absolute -top-[8px] left-[4px] rounded bg-danger px-[0.3rem] py-px text-[10px] leading-[1.3] font-semibold text-planner">
        {clockTime(current)}
      </span>
    </div>
  );
}
