import type { Slot } from "@/planner/helpers/find-free-slot";

const TIME = /^([01]\d|2[0-3]):([0-5]\d)$/;

/** Two-digit hours and minutes, as the list writes a time. */
export const formatTime = (date: Date): string =>
  `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

export type TimeEdge = "start" | "end";

/**
 * The slot after a start or end time typed in place, or null when the text changes nothing: it
 * must read exactly HH:MM (so "9:30" and "24:00" do not), differ from the time shown, and leave
 * the end after the start. A new start carries the end along, keeping the length.
 */
export function retimedSlot(slot: Slot, edge: TimeEdge, text: string): Slot | null {
  const match = TIME.exec(text);
  if (!match) return null;
  const shown = edge === "start" ? slot.start : slot.end;
  if (text === formatTime(shown)) return null;
  const moved = new Date(shown);
  moved.setHours(Number(match[1]), Number(match[2]), 0, 0);
  if (moved.getTime() === shown.getTime()) return null;
  if (edge === "start") {
    return {
      start: moved,
      end: new Date(moved.getTime() + slot.end.getTime() - slot.start.getTime()),
    };
  }
  return moved > slot.start ? { start: slot.start, end: moved } : null;
}
