import { Fragment, useRef, useState, type ReactNode } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { DotsVerticalIcon } from "@/foundation/widgets/icons";
import { Menu, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";

/** One entry of the page's menu; entries come in groups divided by separators. */
export interface PlannerMenuEntry {
  label: string;
  title: string;
  icon?: ReactNode;
  onSelect(): void;
  onboardingId?: string;
}

/** The header's "Menu": every choice closes it, and so does a press outside. */
export function PlannerMenu({ groups }: { groups: PlannerMenuEntry[][] }) {
  const [open, setOpen] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  const shown = groups.filter((group) => group.length > 0);
  return (
    <>
      <IconButton
        ref={opener}
        label="Menu"
        // The tour points here while an entry it wants is inside the closed menu.
        data-onboarding-id="planner-menu"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="h-[2rem] w-[2rem]"
      >
        <DotsVerticalIcon size={18} />
      </IconButton>
      <Menu
        open={open}
        anchorRef={opener}
        onClose={() => setOpen(false)}
        label="Menu"
        align="end"
        className="min-w-[14rem]"
      >
        {shown.map((group, index) => (
          <Fragment key={group[0].label}>
            {index > 0 && <MenuSeparator />}
            {group.map((entry) => (
              <MenuItem
                key={entry.label}
                title={entry.title}
                icon={entry.icon}
                data-onboarding-id={entry.onboardingId}
                onClick={() => {
                  setOpen(false);
                  entry.onSelect();
                }}
              >
                {entry.label}
              </MenuItem>
            ))}
          </Fragment>
        ))}
      </Menu>
    </>
  );
}
