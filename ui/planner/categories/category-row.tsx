import { useEffect, useRef } from "react";
import type { Category } from "@/api/records/category-records";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PencilIcon } from "@/foundation/widgets/icons";
import { PillButton } from "@/foundation/widgets/pill-button";
import { resolveCategoryColor } from "../helpers/category-palette";
import { PaletteSwatches } from "./palette-swatches";

export interface CategoryRowProps {
  category: Category;
  /** Highlighted as the current choice. */
  isActive: boolean;
  /** This row's editing scope; the edit face shows while it equals `editingScope`. */
  scopeKey: string;
  editingScope: string | null;
  nameDraft: string;
  onDraftChange(text: string): void;
  onSelect(): void;
  onStartEdit(): void;
  onCancelEdit(): void;
  onCommitRename(): void;
  onPickColor(color: string): void;
  onToggleDefault?(isDefault: boolean): void;
  size?: "sm" | "md";
}

/** A category in a menu: pick it, or open its editor for name, colour and the default flag. */
export function CategoryRow(props: CategoryRowProps) {
  return props.editingScope === props.scopeKey ? (
    <EditFace {...props} />
  ) : (
    <DisplayFace {...props} />
  );
}

function DisplayFace({ category, isActive, onSelect, onStartEdit, size = "sm" }: CategoryRowProps) {
  const color = resolveCategoryColor(category.id, category.name, category.color).accent;
  const md = size === "md";
  return (
    <div
      className={`group/row flex items-center rounded-md hover:bg-surface ${isActive ? "bg-surface text-white" : "text-ink"}`}
    >
      <button
        type="button"
        onClick={onSelect}
        aria-current={isActive || undefined}
        className={`flex min-w-0 flex-1 cursor-pointer items-center gap-[0.5rem] text-left outline-none focus-visible:ring-2 focus-visible:ring-primary ${md ? "px-[0.75rem] py-[0.5rem] text-[0.9rem]" : "px-[0.6rem] py-[0.35rem] text-[0.8rem]"}`}
      >
        <ColorDot color={color} size={md ? 0.625 : 0.5} />
        <span className="truncate">{category.name}</span>
        {category.isDefault && (
          <span title="Categoria padrão" aria-label="Categoria padrão" className="text-[#facc15]">
            ★
          </span>
        )}
      </button>
      <IconButton
        label="Editar categoria"
        onClick={onStartEdit}
        className="mr-[0.25rem] h-[1.4rem] w-[1.4rem] opacity-0 group-hover/row:opacity-100 focus-visible:opacity-100"
      >
        <PencilIcon size={12} />
      </IconButton>
    </div>
  );
}

function EditFace({
  category,
  nameDraft,
  onDraftChange,
  onCancelEdit,
  onCommitRename,
  onPickColor,
  onToggleDefault,
}: CategoryRowProps) {
  const box = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    field.current?.focus({ preventScroll: true });
    let second = 0;
    // Two frames: the surrounding menu has been laid out by then.
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() =>
        box.current?.scrollIntoView?.({ behavior: "smooth", block: "center" }),
      );
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, []);

  return (
    <div
      ref={box}
      role="group"
      aria-label="Editar categoria"
      onMouseDown={(event) => {
        if (event.target !== field.current) event.preventDefault();
      }}
      onClick={(event) => event.stopPropagation()}
      className="m-[0.25rem] flex flex-col gap-[0.5rem] rounded-md border border-line bg-planner p-[0.5rem]"
    >
      <input
        ref={field}
        aria-label="Nome da categoria"
        value={nameDraft}
        onChange={(event) => onDraftChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            onCommitRename();
          } else if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
            onCancelEdit();
          }
        }}
        className="rounded border border-line bg-surface px-[0.5rem] py-[0.25rem] text-[0.85rem] text-ink outline-none focus:border-primary"
      />
      <PaletteSwatches
        current={category.color}
        onPick={onPickColor}
        size={18.75}
        className="grid grid-cols-5 justify-items-center gap-[0.4rem]"
      />
      {onToggleDefault && (
        <label className="flex cursor-pointer items-center gap-[0.4rem] text-[0.8rem] text-ink">
          <input
            type="checkbox"
            checked={category.isDefault}
            onChange={() => onToggleDefault(!category.isDefault)}
          />
          Categoria padrão
        </label>
      )}
      <div className="flex justify-end gap-[0.4rem]">
        <PillButton size="sm" tone="ghost" onClick={onCancelEdit}>
          Cancelar
        </PillButton>
        <PillButton size="sm" tone="primary" onClick={onCommitRename}>
          Salvar
        </PillButton>
      </div>
    </div>
  );
}
