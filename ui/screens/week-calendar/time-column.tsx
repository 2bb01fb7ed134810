import { memo } from "react";
import { SLOT_HEIGHT } from "./grid-geometry";

const HOURS = Array.from({ length: 23 }, (_, index) => index + 1);

/** "01h" to "23h", each centred on its hour's line. */
export const TimeColumn = memo(function TimeColumn() {
  return (
    <div aria-hidden="true" className="relative">
      {HOURS.map((hour) => (
        <span
          key={hour}
          className="absolute inset-x-0 -translate-y-1/2 text-center text-[0.68rem] text-muted"
          style={{ top: hour * 2 * SLOT_HEIGHT }}
        >
          {String(hour).padStart(2, "0")}h
        </span>
      ))}
    </div>
  );
});
