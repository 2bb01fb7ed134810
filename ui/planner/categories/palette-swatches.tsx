import { CATEGORY_PALETTE } from "../helpers/category-palette";

export interface PaletteSwatchesProps {
  /** The category's stored colour, ringed in white. */
  current: string | null | undefined;
  onPick(color: string): void;
  /** Diameter of a swatch, in px. */
  size: number;
  className?: string;
}

/** The ten palette colours as round buttons named after their colour. */
export function PaletteSwatches({ current, onPick, size, className = "" }: PaletteSwatchesProps) {
  return (
    <div className={className}>
      {CATEGORY_PALETTE.map((entry) => (
        <button
          key={entry.name}
          type="button"
          title={entry.name}
          aria-label={`Cor ${entry.name}`}
          aria-pressed={current === entry.name}
          onClick={() => onPick(entry.name)}
          className="cursor-pointer rounded-full transition-transform hover:scale-110 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none aria-pressed:shadow-[inset_0_0_0_2px_white]"
          style={{ backgroundColor: entry.accent, width: size, height: size }}
        />
      ))}
    </div>
  );
}
