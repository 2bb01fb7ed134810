import { memo } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { ChevronLeftIcon, ChevronRightIcon } from "@/foundation/widgets/icons";
import { PillButton } from "@/foundation/widgets/pill-button";
import { TIME_COLUMN_WIDTH } from "./grid-geometry";
import { WEEKDAY_LABELS, weekTitle } from "./week-title";

export interface WeekHeaderProps {
  days: readonly Date[];
  offset: number;
  /** Today's entry of `days`, or null when the week does not hold today. */
  today: Date | null;
  onOffset(offset: number): void;
}

/** Week navigation, the week's title and the seven day headers. */
export const WeekHeader = memo(function WeekHeader({
  days,
  offset,
  today,
  onOffset,
}: WeekHeaderProps) {
  return (
    <div className="sticky top-0 z-[60] rounded-t-2xl bg-planner">
      <div className="flex items-center gap-[0.25rem] border-b border-line/50 px-[0.75rem] py-[0.5rem]">
        <IconButton
          label="Semana anterior"
          onClick={() => onOffset(offset - 1)}
          className="h-[2rem] w-[2rem]"
        >
          <ChevronLeftIcon />
        </IconButton>
        <IconButton
          label="Próxima semana"
          onClick={() => onOffset(offset + 1)}
          className="h-[2rem] w-[2rem]"
        >
          <ChevronRightIcon />
        </IconButton>
        {offset !== 0 && (
          <PillButton
            size="sm"
            tone="ghost"
            title="Ir para semana atual"
            onClick={() => onOffset(0)}
          >
            Hoje
          </PillButton>
        )}
        <h2 className="m-0 ml-auto font-display text-[1.1rem] font-normal text-white">
          {weekTitle(days[0], days[6])}
        </h2>
      </div>
      <div
        className="grid border-b border-line/60"
        style={{ gridTemplateColumns: `${TIME_COLUMN_WIDTH}px repeat(7, minmax(0, 1fr))` }}
      >
        <div />
        {days.map((day, index) => {
          const isToday = day === today;
          return (
            <div key={index} className="flex flex-col items-center gap-[0.15rem] py-[0.4rem]">
              <span className="text-[0.7rem] font-medium tracking-wide text-muted">
                {WEEKDAY_LABELS[index]}
              </span>
              <span
                aria-current={isToday ? "date" : undefined}
                className={`flex h-[2rem] w-[2rem] items-center justify-center rounded-full text-[0.95rem] ${
                  isToday ? "bg-today font-semibold text-planner ring-4 ring-today/25" : "text-soft"
                }`}
              >
                {day.getDate()}
              </span>
            </div>
          );
        })}
      </div>
    </div>
  );
});
