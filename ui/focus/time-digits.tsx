import type { FocusWindowModel } from "./focus-window-model";
import { formatRemaining } from "./time-text";
import { useFocusState } from "./use-focus-state";

export const DIGITS_CLASS =
  "font-mono text-[clamp(1.5rem,14vw,3rem)] leading-[1.2] font-bold tabular-nums";

/**
 * The countdown's digits: the only part of the card that follows the minutes, so a new minute
 * redraws these few characters and nothing else.
 */
export function TimeDigits({ model }: { model: FocusWindowModel }) {
  const remaining = useFocusState(model, (state) => state.remaining);
  const done = useFocusState(model, (state) => state.doneBadge);
  const tone = done ? "focus-done-pop text-success" : remaining <= 5 ? "text-danger" : "text-white";
  return (
    <span role="timer" className={`${DIGITS_CLASS} transition-colors duration-200 ${tone}`}>
      {formatRemaining(remaining)}
    </span>
  );
}
