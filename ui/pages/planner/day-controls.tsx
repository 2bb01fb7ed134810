import { useRef, useState } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { ChevronDownIcon, ChevronLeftIcon, ChevronRightIcon } from "@/foundation/widgets/icons";
import { Menu, MenuItem } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { DAY_COUNTS, type DayCount } from "./planner-preferences";

export const dayCountLabel = (count: number): string => (count === 1 ? "1 dia" : `${count} dias`);

export interface DayControlsProps {
  todayShown: boolean;
  dayCount: DayCount;
  onToday(): void;
  onStep(days: number): void;
  onDayCount(count: DayCount): void;
}

/** The list view's day navigation: back to today, one day back or forward, how many days. */
export function DayControls({
  todayShown,
  dayCount,
  onToday,
  onStep,
  onDayCount,
}: DayControlsProps) {
  const [open, setOpen] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  return (
    <div className="flex items-center gap-[0.35rem]">
      {!todayShown && (
        <PillButton size="sm" title="Voltar para hoje" onClick={onToday}>
          Hoje
        </PillButton>
      )}
      <IconButton label="Dia anterior" onClick={() => onStep(-1)} className="h-[1.9rem] w-[1.9rem]">
        <ChevronLeftIcon />
      </IconButton>
      <IconButton label="Próximo dia" onClick={() => onStep(1)} className="h-[1.9rem] w-[1.9rem]">
        <ChevronRightIcon />
      </IconButton>
      <PillButton
        ref={opener}
        size="sm"
        title="Número de dias exibidos"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        {dayCountLabel(dayCount)}
        <ChevronDownIcon size={12} />
      </PillButton>
      <Menu
        open={open}
        anchorRef={opener}
        onClose={() => setOpen(false)}
        label="Número de dias exibidos"
        align="end"
        className="min-w-[7rem]"
      >
        {DAY_COUNTS.map((count) => (
          <MenuItem
            key={count}
            checked={count === dayCount}
            onClick={() => {
              onDayCount(count);
              setOpen(false);
            }}
          >
            {dayCountLabel(count)}
          </MenuItem>
        ))}
      </Menu>
    </div>
  );
}
