import { useGridStores, type MoveTimes } from "./grid-stores";
import { clockTime, dayAndMonth } from "./time-text";
import { useStoreValue } from "./value-store";

const sameDay = (a: Date, b: Date) => a.toDateString() === b.toDateString();

const pick = (times: MoveTimes | null) =>
  times &&
  `${sameDay(times.start, times.pressedStart) ? "" : dayAndMonth(times.start)}|${clockTime(times.start)} - ${clockTime(times.end)}`;

/** Above a card being moved: its new times, and its new day when it changes day. */
export function MoveTooltip() {
  const { moveTimes } = useGridStores();
  const text = useStoreValue(moveTimes, pick);
  if (!text) return null;
  const [day, times] = text.split("|");
  return (
    <div
      role="status"
      className="pointer-events-none absolute bottom-full left-0 z-10 mb-[4px] flex items-center gap-[0.35rem] rounded-md bg-planner/95 px-[0.45rem] py-[0.2rem] text-[0.7rem] whitespace-nowrap text-ink shadow-lg"
    >
      {day && <span className="font-semibold text-primary">{day}</span>}
      <span>{times}</span>
    </div>
  );
}
