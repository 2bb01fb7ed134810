import { useId } from "react";

// The glyph is drawn on a 120-unit square: a rounded cloud with three short creases.
const CLOUD =
  "M33 94C20 94 10 84.5 10 72C10 60.5 18.5 51 29.5 49.5C32 36 43.5 26 57.5 26C70 26 80.5 34 " +
  "84 45.5C85.5 45.2 87 45 88.5 45C100.5 45 110 54.5 110 66.5C110 81.5 100.5 94 87 94Z";
const CREASES = ["M38 72Q46 66 54 70", "M60 58Q68 52 76 56", "M64 82Q73 77 82 80"];

// The tile is 1024 units; the glyph's 120-unit square is centred on it at 758 units.
const GLYPH_BOX = 758;
const GLYPH_OFFSET = (1024 - GLYPH_BOX) / 2;

function Glyph({
  fill,
  crease,
  creaseOpacity,
}: {
  fill: string;
  crease: string;
  creaseOpacity?: number;
}) {
  return (
    <>
      <path d={CLOUD} fill={fill} />
      {CREASES.map((d) => (
        <path
          key={d}
          d={d}
          fill="none"
          stroke={crease}
          strokeOpacity={creaseOpacity}
          strokeWidth={3.2}
          strokeLinecap="round"
        />
      ))}
    </>
  );
}

export interface BrandMarkProps {
  /** Width and height in pixels. */
  size?: number;
  /** "glyph" draws the glyph alone, without the tile. */
  variant?: "tile" | "glyph";
  /** Glyph variant: the glyph's fill; the current text colour unless given. */
  color?: string;
  /** Glyph variant: the creases' colour. */
  creaseColor?: string;
  className?: string;
}

/** Velmirano's logo. Decorative: hidden from assistive technology. */
export function BrandMark({
  size = 32,
  variant = "tile",
  color = "currentColor",
  creaseColor = "rgba(23, 37, 84, 0.45)",
  className,
}: BrandMarkProps) {
  // Kept to characters that are safe inside url(#…).
  const gradient = `brand-mark-${useId().replace(/[^\w-]/g, "")}`;
  if (variant === "glyph") {
    return (
      <svg
        viewBox="0 0 120 120"
        width={size}
        height={size}
        aria-hidden="true"
        focusable="false"
        className={className}
      >
        <Glyph fill={color} crease={creaseColor} />
      </svg>
    );
  }
  return (
    <svg
      viewBox="0 0 1024 1024"
      width={size}
      height={size}
      aria-hidden="true"
      focusable="false"
      className={className}
    >
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#1e40af" />
          <stop offset="0.55" stopColor="#1e3a8a" />
          <stop offset="1" stopColor="#172554" />
        </linearGradient>
      </defs>
      <rect width="1024" height="1024" rx="266" fill={`url(#${gradient})`} />
      <g transform={`translate(${GLYPH_OFFSET} ${GLYPH_OFFSET}) scale(${GLYPH_BOX / 120})`}>
        <Glyph fill="#ffffff" crease="#172554" creaseOpacity={0.35} />
      </g>
    </svg>
  );
}
