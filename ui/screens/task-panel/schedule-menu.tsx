import { useState, type RefObject } from "react";
import { Menu, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { parseDateField } from "@/planner/helpers/parse-date-field";
import { quickDateOptions } from "@/planner/helpers/quick-date-options";

export interface ScheduleMenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  onChoose(day: Date): void;
  onClose(): void;
}

/** "Agendar para": today, tomorrow, next Monday, or a date typed in. */
export function ScheduleMenu({ onChoose, ...menu }: ScheduleMenuProps) {
  const [custom, setCustom] = useState<string | null>(null);
  const close = () => {
    setCustom(null);
    menu.onClose();
  };
  const chooseCustom = () => {
    const day = custom ? parseDateField(custom) : undefined;
    if (day) onChoose(day);
  };
  return (
    <Menu {...menu} onClose={close} label="Agendar para" className="min-w-[12rem]">
      <div className="px-[0.75rem] pt-[0.35rem] pb-[0.2rem] text-[0.7rem] font-semibold tracking-wide text-muted uppercase">
        Agendar para
      </div>
      {quickDateOptions().map((option) => (
        <MenuItem key={option.key} onClick={() => onChoose(option.date)}>
          {option.label}
        </MenuItem>
      ))}
      <MenuSeparator />
      {custom === null ? (
        <MenuItem onClick={() => setCustom("")}>Outra data…</MenuItem>
      ) : (
        <div className="flex items-center gap-[0.4rem] px-[0.6rem] py-[0.3rem]">
          <input
            type="date"
            aria-label="Outra data"
            autoFocus
            value={custom}
            onChange={(event) => setCustom(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                if (custom) chooseCustom();
              }
            }}
            className="min-w-0 flex-1 rounded border border-line bg-planner px-[0.4rem] py-[0.2rem] text-[0.8rem] text-ink"
          />
          <PillButton size="sm" tone="primary" disabled={!custom} onClick={chooseCustom}>
            Ok
          </PillButton>
        </div>
      )}
    </Menu>
  );
}
