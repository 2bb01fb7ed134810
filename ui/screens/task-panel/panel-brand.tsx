import { BrandMark } from "@/foundation/brand/brand-mark";

/** The product mark at the top of the panel. */
export function PanelBrand() {
  return (
    <div className="flex items-center gap-[0.6rem] px-[1.25rem] pb-[1rem]">
      <BrandMark variant="glyph" size={30} color="white" />
      <span className="font-display text-[1.35rem] text-white">Velmirano</span>
    </div>
  );
}
