import type { Category } from "@/api/records/category-records";
import { PaletteSwatches } from "@/planner/categories/palette-swatches";

/** The group header's swatch card, over a transparent layer that closes it when pressed. */
export function ColorPicker({
  category,
  onPick,
  onClose,
}: {
  category: Category;
  onPick(color: string): void;
  onClose(): void;
}) {
  return (
    <>
      <div aria-hidden="true" className="fixed inset-0 z-[300]" onClick={onClose} />
      <div
        role="dialog"
        aria-label="Cores da categoria"
        className="absolute top-full left-0 z-[301] mt-[0.35rem] w-[168px] rounded-lg border border-line bg-surface p-[8px] shadow-xl"
      >
        <PaletteSwatches
          current={category.color}
          onPick={onPick}
          size={20}
          className="flex flex-wrap gap-[8px]"
        />
      </div>
    </>
  );
}
