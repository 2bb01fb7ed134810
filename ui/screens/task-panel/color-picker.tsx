import type { RefObject } from "react";
import type { Category } from "@/api/records/category-records";
import { Popover } from "@/foundation/widgets/popover";
import { PaletteSwatches } from "@/planner/categories/palette-swatches";

/** The group header's swatch card; a press outside it or Escape closes it. */
export function ColorPicker({
  open,
  anchorRef,
  category,
  onPick,
  onClose,
}: {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  category: Category;
  onPick(color: string): void;
  onClose(): void;
}) {
  return (
    <Popover
      open={open}
      anchorRef={anchorRef}
      onClose={onClose}
      gap={6}
      role="dialog"
      aria-label="Cores da categoria"
      className="w-[168px] px-[8px]"
    >
      <PaletteSwatches
        current={category.color}
        onPick={onPick}
        size={20}
        className="flex flex-wrap gap-[8px] py-[4px]"
      />
    </Popover>
  );
}
