import { createPortal } from "react-dom";
import type { FocusWindowModel } from "./focus-window-model";
import { formatRemaining, spokenRemaining } from "./time-text";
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
    <>
      <span role="timer" className={`${DIGITS_CLASS} transition-colors duration-200 ${tone}`}>
        {formatRemaining(remaining)}
      </span>
      {/* Polite, and its words change once a minute: a screen reader hears the minutes pass
          without being interrupted every second. Kept at the body's end, out of the card's
          layout and out of the digits' text. */}
      {createPortal(
        <span aria-live="polite" aria-atomic="true" className="sr-only">
          {spokenRemaining(remaining)}
        </span>,
        document.body,
      )}
    </>
  );
}
