import type { CalendarItem } from "@/planner/store/calendar-item";
import { DAY_PARTS, itemsByPart, sameDay } from "./day-parts";
import { DayPartSection } from "./day-part-section";

const weekday = new Intl.DateTimeFormat("pt-BR", { weekday: "short" });
const fullDate = new Intl.DateTimeFormat("pt-BR", {
  weekday: "long",
  day: "numeric",
  month: "long",
});

export interface DayColumnProps {
  day: Date;
  items: readonly CalendarItem[];
  today: Date;
  /** More than one day is shown: the column gets its weekday and day number on top. */
  withHeading: boolean;
  className: string;
}

/** One day of the list: its heading and its three parts. */
export function DayColumn({ day, items, today, withHeading, className }: DayColumnProps) {
  const parts = itemsByPart(items, day);
  const last = (parts.noite.at(-1) ?? parts.tarde.at(-1) ?? parts.manha.at(-1))?.id ?? null;
  const isToday = sameDay(day, today);
  // Columns as narrow as 160 px let three days fit beside the task panel in an 800 px window.
  return (
    <section
      aria-label={fullDate.format(day)}
      aria-current={isToday ? "date" : undefined}
      className={`flex min-w-[160px] flex-col ${className}`}
    >
      {withHeading && (
        <div className="mb-[1rem] flex items-center gap-[0.6rem]">
          <span className="text-[0.8rem] text-muted capitalize">{weekday.format(day)}</span>
          <span
            data-testid="day-number"
            className={`flex h-[2rem] w-[2rem] items-center justify-center rounded-full text-[0.9rem] font-semibold ${
              isToday ? "bg-today text-planner shadow-[0_0_12px_var(--color-today)]" : "text-ink"
            }`}
          >
            {day.getDate()}
          </span>
        </div>
      )}
      <div className="flex flex-col gap-[1.75rem]">
        {DAY_PARTS.map((part) => (
          <DayPartSection
            key={part.key}
            day={day}
            part={part}
            items={parts[part.key]}
            lastOfDay={last}
          />
        ))}
      </div>
    </section>
  );
}
