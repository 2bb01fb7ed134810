import { useState, type RefObject } from "react";
import type { Category } from "@/api/records/category-records";
import { MenuSeparator } from "@/foundation/widgets/menu";
import { Popover } from "@/foundation/widgets/popover";
import { CategoryChoices } from "@/planner/categories/category-choices";
import type { CategoryEditingControls } from "@/planner/categories/use-category-editing";

export interface CategoryMenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  categories: readonly Category[];
  /** The name of the current choice. */
  current: string;
  /** The editing place of this menu's rows: "task:ID" or "manual". */
  place: string;
  editing: CategoryEditingControls;
  onChoose(name: string): void;
  onClose(): void;
  /** Shown after the categories: names that are groups but no category (bottom row only). */
  extraNames?: readonly { name: string; color: string }[];
  newPlaceholder: string;
}

/** The categories to choose from, each editable in place, and a field for a new name. */
export function CategoryMenu({
  open,
  anchorRef,
  categories,
  current,
  place,
  editing,
  onChoose,
  onClose,
  extraNames = [],
  newPlaceholder,
}: CategoryMenuProps) {
  const [typed, setTyped] = useState("");
  const close = () => {
    setTyped("");
    editing.cancelEdit();
    onClose();
  };
  return (
    <Popover
      open={open}
      anchorRef={anchorRef}
      onClose={close}
      align="end"
      aria-label="Categorias"
      role="dialog"
      className="max-h-[250px] min-w-[180px] overflow-y-auto px-[0.25rem]"
    >
      <CategoryChoices
        categories={categories}
        current={current}
        place={place}
        editing={editing}
        onChoose={onChoose}
      />
      {extraNames.map(({ name, color }) => (
        <button
          key={name}
          type="button"
          onClick={() => onChoose(name)}
          className={`flex w-full cursor-pointer items-center gap-[0.5rem] rounded-md px-[0.6rem] py-[0.35rem] text-left text-[0.8rem] hover:bg-surface ${name === current ? "bg-surface text-white" : "text-ink"}`}
        >
          <span
            className="h-[0.5rem] w-[0.5rem] shrink-0 rounded-full"
            style={{ backgroundColor: color }}
          />
          <span className="truncate">{name}</span>
        </button>
      ))}
      {categories.length + extraNames.length > 0 && <MenuSeparator />}
      <input
        value={typed}
        placeholder={newPlaceholder}
        aria-label={newPlaceholder}
        onChange={(event) => setTyped(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          const name = typed.trim();
          if (name === "") return;
          setTyped("");
          onChoose(name);
        }}
        className="mx-[0.35rem] my-[0.25rem] w-[calc(100%-0.7rem)] rounded border border-line bg-planner px-[0.5rem] py-[0.25rem] text-[0.8rem] text-ink outline-none focus:border-primary"
      />
    </Popover>
  );
}
