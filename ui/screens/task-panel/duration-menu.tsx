import type { RefObject } from "react";
import type { TaskType } from "@/api/records/task-records";
import { Menu, MenuItem } from "@/foundation/widgets/menu";
import { DURATION_CHOICES, isCurrentChoice, type DurationChoice } from "./duration";

export interface DurationMenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  type: TaskType;
  minutes: number;
  prefer: "below" | "above";
  onChoose(choice: DurationChoice): void;
  onClose(): void;
}

/** "5 min" (quick) and the standard lengths, the current one highlighted. */
export function DurationMenu({ type, minutes, onChoose, ...menu }: DurationMenuProps) {
  return (
    <Menu {...menu} label="Duração" className="min-w-[7rem]">
      {DURATION_CHOICES.map((choice) => (
        <MenuItem
          key={choice.label}
          checked={isCurrentChoice(choice, type, minutes)}
          onClick={() => onChoose(choice)}
        >
          {choice.label}
        </MenuItem>
      ))}
    </Menu>
  );
}
