/** A kind of calendar item with its display name and colour (50 % opacity). */
export interface EventType {
  id: string;
  name: string;
  color: string;
}

const half = (red: number, green: number, blue: number) => `rgba(${red}, ${green}, ${blue}, 0.5)`;

const BLUE = half(59, 130, 246);
const GREEN = half(34, 197, 94);
const PURPLE = half(168, 85, 247);
const RED = half(239, 68, 68);
const YELLOW = half(234, 179, 8);
const PINK = half(236, 72, 153);
const GRAY = half(107, 114, 128);

export const defaultEventTypes: readonly EventType[] = [
  { id: "work", name: "Trabalho", color: BLUE },
  { id: "study", name: "Estudo", color: GREEN },
  { id: "personal", name: "Pessoal", color: PURPLE },
  { id: "health", name: "Saúde", color: RED },
  { id: "social", name: "Social", color: YELLOW },
  { id: "hobby", name: "Hobby", color: PINK },
  { id: "other", name: "Outro", color: GRAY },
];

/** Colours offered for a type the user makes, in this order. */
export const eventTypeColors: readonly string[] = [
  BLUE,
  GREEN,
  PURPLE,
  RED,
  YELLOW,
  PINK,
  GRAY,
  half(99, 102, 241), // indigo
  half(20, 184, 166), // teal
  half(249, 115, 22), // orange
  half(6, 182, 212), // cyan
  half(132, 204, 22), // lime
];
