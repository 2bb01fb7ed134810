import { useRef, useState } from "react";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { ChevronDownIcon } from "@/foundation/widgets/icons";
import { Menu, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { menuOrder } from "./new-event-form";

export interface NewEventCategoryProps {
  category: string;
  names: readonly string[];
  dotColor(name: string): string;
  onCategory(name: string): void;
  pinAsTask: boolean;
  onPinAsTask(pin: boolean): void;
}

/** The category button with its menu (or a new name being typed) and "Fixar como tarefa". */
export function NewEventCategory(props: NewEventCategoryProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [naming, setNaming] = useState(false);
  const [draft, setDraft] = useState("");
  const anchor = useRef<HTMLButtonElement>(null);

  const leaveNaming = () => {
    setNaming(false);
    setDraft("");
  };
  const commitName = () => {
    const name = draft.trim();
    if (!name) return;
    props.onCategory(name);
    leaveNaming();
  };

  if (naming) {
    return (
      <div className="flex items-center gap-[0.4rem]">
        <input
          autoFocus
          aria-label="Nome da categoria"
          placeholder="Nome da categoria"
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              commitName();
            } else if (event.key === "Escape") {
              event.preventDefault();
              event.stopPropagation();
              leaveNaming();
            }
          }}
          className="min-w-0 flex-1 rounded border border-line bg-planner px-[0.45rem] py-[0.25rem] text-[0.85rem] text-ink outline-none focus:border-primary"
        />
        <PillButton size="sm" tone="primary" disabled={!draft.trim()} onClick={commitName}>
          Ok
        </PillButton>
        <IconButton
          label="Cancelar nova categoria"
          onClick={leaveNaming}
          className="h-[1.6rem] w-[1.6rem]"
        >
          <CrossIcon size={11} />
        </IconButton>
      </div>
    );
  }

  return (
    <div className="flex items-center justify-between gap-[0.5rem]">
      <button
        ref={anchor}
        type="button"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        onClick={() => setMenuOpen((open) => !open)}
        className="flex max-w-[150px] cursor-pointer items-center gap-[0.4rem] rounded-md px-[0.4rem] py-[0.2rem] text-[0.85rem] text-soft hover:bg-white/10 hover:text-white"
      >
        <ColorDot color={props.dotColor(props.category)} />
        <span className="truncate">{props.category || "Categoria"}</span>
        <ChevronDownIcon size={12} />
      </button>
      <button
        type="button"
        role="checkbox"
        aria-checked={props.pinAsTask}
        onClick={() => props.onPinAsTask(!props.pinAsTask)}
        className="group flex cursor-pointer items-center gap-[0.4rem] text-[0.8rem] text-soft hover:text-white"
      >
        <span
          aria-hidden="true"
          className="flex h-[1rem] w-[1rem] items-center justify-center rounded border border-line-strong text-[0.7rem] text-white group-aria-checked:border-primary group-aria-checked:bg-primary"
        >
          {props.pinAsTask ? "✓" : ""}
        </span>
        Fixar como tarefa
      </button>
      <Menu
        open={menuOpen}
        anchorRef={anchor}
        onClose={() => setMenuOpen(false)}
        label="Categoria"
        className="!min-w-0 w-[180px]"
      >
        <div className="max-h-[14rem] overflow-y-auto">
          {menuOrder(props.names).map((name) => (
            <MenuItem
              key={name}
              checked={name === props.category}
              icon={<ColorDot color={props.dotColor(name)} />}
              onClick={() => {
                props.onCategory(name);
                setMenuOpen(false);
              }}
            >
              <span className="truncate">{name}</span>
            </MenuItem>
          ))}
        </div>
        <MenuSeparator />
        <MenuItem
          onClick={() => {
            setMenuOpen(false);
            setNaming(true);
          }}
        >
          + Nova categoria
        </MenuItem>
      </Menu>
    </div>
  );
}
