import { useRef, useState } from "react";
import { ChevronDownIcon, ClockIcon } from "@/foundation/widgets/icons";
import { Menu, MenuItem } from "@/foundation/widgets/menu";
import { ESTIMATE_CHOICES, estimateLabel } from "./assistant-labels";

/** A draft's length, chosen among the usual ones. */
export function DraftEstimatePicker({
  minutes,
  onChange,
}: {
  minutes: number;
  onChange(minutes: number): void;
}) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  return (
    <>
      <button
        ref={button}
        type="button"
        title="Estimativa de duração"
        data-onboarding-id="task-estimate"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((shown) => !shown)}
        className="inline-flex h-[1.6rem] shrink-0 cursor-pointer items-center gap-[0.3rem] rounded-md bg-white/5 px-[0.45rem] text-[0.75rem] text-soft hover:bg-white/10"
      >
        <ClockIcon size={12} />
        {estimateLabel(minutes)}
        <ChevronDownIcon size={12} />
      </button>
      <Menu
        open={open}
        anchorRef={button}
        onClose={() => setOpen(false)}
        label="Estimativa de duração"
        className="min-w-[6rem]"
      >
        {ESTIMATE_CHOICES.map((choice) => (
          <MenuItem
            key={choice}
            checked={choice === minutes}
            data-onboarding-id={choice === 45 ? "estimate-option-45" : undefined}
            onClick={() => {
              setOpen(false);
              onChange(choice);
            }}
          >
            {estimateLabel(choice)}
          </MenuItem>
        ))}
      </Menu>
    </>
  );
}
