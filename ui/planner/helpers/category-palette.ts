/** One colour of the category palette in its four roles. */
export interface PaletteEntry {
  name: string;
  /** Solid dots, swatches and the left edge of a calendar card. */
  accent: string;
  border: string;
  /** A calendar card's fill: the accent at 60 % opacity. */
  background: string;
  /** Times written on a calendar card. */
  text: string;
}

const entry = (name: string, accent: string, text: string): PaletteEntry => ({
  name,
  accent,
  border: accent,
  background: `${accent}99`,
  text,
});

/** The order matters: the fallback colour indexes into it. */
export const CATEGORY_PALETTE: readonly PaletteEntry[] = [
  entry("blue", "#3b82f6", "#93c5fd"),
  entry("green", "#22c55e", "#86efac"),
  entry("purple", "#a855f7", "#d8b4fe"),
  entry("orange", "#f97316", "#fdba74"),
  entry("pink", "#ec4899", "#f9a8d4"),
  entry("indigo", "#6366f1", "#a5b4fc"),
  entry("teal", "#14b8a6", "#5eead4"),
  entry("red", "#ef4444", "#fca5a5"),
  entry("yellow", "#eab308", "#fde047"),
  entry("cyan", "#06b6d4", "#67e8f9"),
];

/**
 * The colour of a category, task or event: its stored palette colour, or one derived from its
 * category id (else its name) so that the same entry always gets the same colour.
 */
export function resolveCategoryColor(
  categoryId?: string | null,
  name?: string | null,
  storedColor?: string | null,
): PaletteEntry {
  const stored = CATEGORY_PALETTE.find((candidate) => candidate.name === storedColor);
  if (stored) return stored;
  const key = categoryId ? categoryId : (name ?? "");
  let sum = 0;
  for (let i = 0; i < key.length; i++) sum += key.charCodeAt(i);
  return CATEGORY_PALETTE[sum % CATEGORY_PALETTE.length];
}
