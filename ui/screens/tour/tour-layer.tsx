import { TourOverlay } from "@/planner/tour/tour-overlay";
import type { TourStepId } from "@/planner/tour/tour-steps";
import { TourToast } from "./tour-toast";

export interface TourLayerProps {
  step: TourStepId | null;
  onAdvance(): void;
  onSkip(): void;
  /** The end-of-tour toast is shown. */
  toast: boolean;
  onToastClose(): void;
  /** The toast centres on the part of the window the assistant leaves free. */
  assistantOpen: boolean;
}

/** The planner's guided tour: the overlay over the current step and the toast at its end. */
export function TourLayer({
  step,
  onAdvance,
  onSkip,
  toast,
  onToastClose,
  assistantOpen,
}: TourLayerProps) {
  return (
    <>
      <TourOverlay step={step} onAdvance={onAdvance} onSkip={onSkip} />
      {toast && <TourToast assistantOpen={assistantOpen} onClose={onToastClose} />}
    </>
  );
}
