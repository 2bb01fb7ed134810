import { useRef, useState } from "react";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { ChevronDownIcon, PencilIcon } from "@/foundation/widgets/icons";
import { InlineEditor } from "@/foundation/widgets/inline-editor";
import { Menu, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { categoryChoices } from "./task-groups";

/** A draft's category shows the colour its name alone gives: it may not exist yet. */
const dotColor = (name: string) => resolveCategoryColor(null, name).accent;

export interface DraftCategoryPickerProps {
  value: string;
  /** The user's category names. */
  names: readonly string[];
  onChange(name: string): void;
}

/** The category of a draft: one of the user's names, or a name typed in. */
export function DraftCategoryPicker({ value, names, onChange }: DraftCategoryPickerProps) {
  const [open, setOpen] = useState(false);
  const [editing, setEditing] = useState(false);
  const button = useRef<HTMLButtonElement>(null);

  if (editing) {
    return (
      <InlineEditor
        initialValue={value}
        placeholder="Nome da categoria"
        aria-label="Nome da categoria"
        onCommit={(text) => {
          setEditing(false);
          const name = text.trim();
          if (name !== "" && name !== value) onChange(name);
        }}
        onCancel={() => setEditing(false)}
        className="h-[1.6rem] w-[130px] rounded border border-primary bg-planner px-[0.4rem] text-[0.75rem] text-ink"
      />
    );
  }
  return (
    <>
      <button
        ref={button}
        type="button"
        title="Alterar categoria"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((shown) => !shown)}
        className="inline-flex h-[1.6rem] max-w-[140px] min-w-0 cursor-pointer items-center gap-[0.35rem] rounded-md bg-white/5 px-[0.45rem] text-[0.75rem] text-soft hover:bg-white/10"
      >
        <ColorDot color={dotColor(value)} />
        <span className="truncate">{value === "" ? "—" : value}</span>
        <ChevronDownIcon size={12} />
      </button>
      <Menu
        open={open}
        anchorRef={button}
        onClose={() => setOpen(false)}
        label="Categoria"
        className="max-h-[200px] min-w-[150px] overflow-y-auto"
      >
        {categoryChoices(value, names).map((name) => (
          <MenuItem
            key={name}
            checked={name === value}
            icon={<ColorDot color={dotColor(name)} />}
            onClick={() => {
              setOpen(false);
              onChange(name);
            }}
          >
            <span className="truncate">{name}</span>
          </MenuItem>
        ))}
        <MenuSeparator />
        <MenuItem
          icon={<PencilIcon size={14} />}
          onClick={() => {
            setOpen(false);
            setEditing(true);
          }}
        >
          Editar / criar categoria
        </MenuItem>
      </Menu>
    </>
  );
}
