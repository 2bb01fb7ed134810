export interface ColorDotProps {
  /** Any CSS colour; the palette's accent for categories. */
  color: string;
  /** Diameter in rem. */
  size?: number;
  className?: string;
}

/** The small solid circle that stands for a category's colour. */
export function ColorDot({ color, size = 0.5, className = "" }: ColorDotProps) {
  return (
    <span
      aria-hidden="true"
      data-color={color}
      className={`inline-block shrink-0 rounded-full ${className}`}
      style={{ backgroundColor: color, width: `${size}rem`, height: `${size}rem` }}
    />
  );
}
