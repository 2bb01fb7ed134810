import { useId } from "react";
import type { GoogleCalendarEntry } from "@/api/records/calendar-records";

export interface CalendarRowsProps {
  calendars: GoogleCalendarEntry[];
  selected: ReadonlySet<string>;
  onToggle(id: string): void;
}

/** The linked account's calendars; the whole row is the check box's label, so it all toggles. */
export function CalendarRows({ calendars, selected, onToggle }: CalendarRowsProps) {
  const baseId = useId();
  return (
    <ul className="m-0 flex list-none flex-col gap-[0.35rem] p-0">
      {calendars.map((calendar, index) => {
        const on = selected.has(calendar.id);
        const descriptionId = `${baseId}-${index}`;
        return (
          <li key={calendar.id}>
            <label
              className={`flex cursor-pointer items-start gap-[0.75rem] rounded-xl border px-[0.85rem] py-[0.6rem] transition-colors ${
                on
                  ? "border-primary/50 bg-primary/10"
                  : "border-line hover:border-line-strong hover:bg-white/5"
              }`}
            >
              <input
                type="checkbox"
                checked={on}
                onChange={() => onToggle(calendar.id)}
                aria-label={calendar.name}
                aria-describedby={calendar.description ? descriptionId : undefined}
                className="mt-[0.2rem] h-[1rem] w-[1rem] shrink-0 cursor-pointer accent-primary"
              />
              <span className="min-w-0 flex-1">
                <span className="flex items-center gap-[0.5rem]">
                  <span className="truncate text-[0.9rem] text-ink">{calendar.name}</span>
                  {calendar.primary && (
                    <span className="shrink-0 rounded-full bg-primary/20 px-[0.5rem] py-[0.05rem] text-[0.7rem] text-primary-pale">
                      Principal
                    </span>
                  )}
                </span>
                {calendar.description && (
                  <span
                    id={descriptionId}
                    className="mt-[0.15rem] line-clamp-2 text-[0.78rem] text-muted"
                  >
                    {calendar.description}
                  </span>
                )}
              </span>
            </label>
          </li>
        );
      })}
    </ul>
  );
}
