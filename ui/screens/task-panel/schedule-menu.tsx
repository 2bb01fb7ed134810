import type { RefObject } from "react";
import { Menu, MenuHeading, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { quickDateOptions } from "@/planner/helpers/quick-date-options";
import { OtherDateItem } from "@/planner/scheduling/other-date-item";

export interface ScheduleMenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  onChoose(day: Date): void;
  onClose(): void;
}

/** "Agendar para": today, tomorrow, next Monday, or a date typed in. */
export function ScheduleMenu({ onChoose, ...menu }: ScheduleMenuProps) {
  return (
    <Menu {...menu} onClose={menu.onClose} label="Agendar para" className="min-w-[12rem]">
      <MenuHeading>Agendar para</MenuHeading>
      {quickDateOptions().map((option) => (
        <MenuItem key={option.key} onClick={() => onChoose(option.date)}>
          {option.label}
        </MenuItem>
      ))}
      <MenuSeparator />
      <OtherDateItem onChoose={onChoose} />
    </Menu>
  );
}
