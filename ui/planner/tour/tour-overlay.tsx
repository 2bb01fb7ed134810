import { useEffect, useRef, useState, type CSSProperties, type MouseEvent } from "react";
import "./tour.css";
import {
  placeTour,
  spotlightRadius,
  type BubblePlacement,
  type TargetRect,
} from "./tour-placement";
import { TOUR_STEPS, type TourStep, type TourStepId } from "./tour-steps";
import { useTargetClicks, useTourTargets } from "./use-tour-targets";

/** A new step waits this long before it is drawn, so the page can settle under it. */
export const TOUR_STEP_DELAY_MS = 500;
const HALO_OUTSET = 6;
// Above the kit's popovers (400): some targets live in a menu, and the bubble beside one must
// not slip under it.
const LAYER: CSSProperties = { zIndex: 450 };

export interface TourOverlayProps {
  step: TourStepId | null;
  onAdvance(): void;
  onSkip(): void;
}

/** The body names the step (the stylesheet reacts to it); a scroll-locking step stills the page. */
function usePageMarks(step: TourStep | null): void {
  useEffect(() => {
    if (!step) return;
    document.body.setAttribute("data-tour-step", step.id);
    const root = document.documentElement;
    const overflow = root.style.overflow;
    if (step.lockScroll) root.style.overflow = "hidden";
    return () => {
      document.body.removeAttribute("data-tour-step");
      root.style.overflow = overflow;
    };
  }, [step]);
}

/** The step as drawn: each new step shows only after a short pause. */
function useShownStep(step: TourStep | null): TourStep | null {
  const [ready, setReady] = useState<TourStep | null>(null);
  useEffect(() => {
    if (!step) return;
    const timer = window.setTimeout(() => setReady(step), TOUR_STEP_DELAY_MS);
    return () => {
      window.clearTimeout(timer);
      setReady(null);
    };
  }, [step]);
  return ready === step ? step : null;
}

/**
 * Escape asks whether to skip the tour (a second Escape answers no). An open menu takes its own
 * Escape first, so closing the menu never offers to end the tour.
 */
function useSkipQuestion(step: TourStep | null) {
  const [asking, setAsking] = useState(false);
  const [askedFor, setAskedFor] = useState(step);
  if (askedFor !== step) {
    setAskedFor(step);
    setAsking(false);
  }
  const focusBefore = useRef<Element | null>(null);
  const skippable = step !== null && step.message !== null && !step.compact;
  useEffect(() => {
    if (!skippable) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      if (document.querySelector('[role="menu"]')) return;
      event.preventDefault();
      setAsking((current) => {
        if (!current) focusBefore.current = document.activeElement;
        return !current;
      });
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [skippable]);
  const cancel = () => {
    setAsking(false);
    if (focusBefore.current instanceof HTMLElement) focusBefore.current.focus();
  };
  return { asking: asking && skippable, cancel };
}

function SkipQuestion({ onSkip, onCancel }: { onSkip(): void; onCancel(): void }) {
  return (
    <div role="alertdialog" aria-label="Pular o tour?" onClick={(event) => event.stopPropagation()}>
      <p className="m-0 leading-snug font-medium">Pular o tour?</p>
      <div className="mt-[0.7rem] flex gap-[0.5rem]">
        <button
          type="button"
          autoFocus
          onClick={onSkip}
          className="cursor-pointer rounded-md border-0 bg-white/15 px-[0.6rem] py-[0.3rem] text-[0.78rem] font-semibold text-white hover:bg-white/25"
        >
          Pular tour
        </button>
        <button
          type="button"
          onClick={onCancel}
          className="cursor-pointer rounded-md border-0 bg-transparent px-[0.6rem] py-[0.3rem] text-[0.78rem] font-semibold text-muted hover:text-white"
        >
          Continuar tour
        </button>
      </div>
    </div>
  );
}

function bubbleStyle(placement: BubblePlacement): CSSProperties {
  const { centre, maxWidth, ...edges } = placement;
  return {
    ...LAYER,
    ...edges,
    maxWidth,
    width: "max-content",
    translate: centre === "x" ? "-50% 0" : centre === "y" ? "0 -50%" : undefined,
  };
}

function Halo({ rect }: { rect: TargetRect }) {
  const box: CSSProperties = {
    ...LAYER,
    left: rect.left - HALO_OUTSET,
    top: rect.top - HALO_OUTSET,
    width: rect.width + HALO_OUTSET * 2,
    height: rect.height + HALO_OUTSET * 2,
  };
  return (
    <>
      <div
        aria-hidden="true"
        className="tour-halo-ring pointer-events-none fixed rounded-xl"
        style={box}
      />
      <div
        aria-hidden="true"
        className="tour-halo-ripple pointer-events-none fixed rounded-xl"
        style={box}
      />
    </>
  );
}

function Spotlight({ rect }: { rect: TargetRect }) {
  const cx = rect.left + rect.width / 2;
  const cy = rect.top + rect.height / 2;
  const mask = `radial-gradient(circle ${spotlightRadius(rect)}px at ${cx}px ${cy}px, transparent 55%, black 100%)`;
  return (
    <div
      aria-hidden="true"
      className="tour-spotlight pointer-events-none fixed inset-0"
      style={{ ...LAYER, maskImage: mask, WebkitMaskImage: mask }}
    />
  );
}

function Arrow({ top, left, rotation }: { top: number; left: number; rotation: number }) {
  return (
    <div
      aria-hidden="true"
      data-tour-arrow=""
      className="pointer-events-none fixed h-[32px] w-[24px]"
      style={{ ...LAYER, top, left, rotate: `${rotation}deg` }}
    >
      <svg className="tour-arrow block" width="24" height="32" viewBox="0 0 24 32" fill="none">
        <path d="M12 2 L22 14 H15 V30 H9 V14 H2 Z" fill="currentColor" />
      </svg>
    </div>
  );
}

/**
 * The guided tour over the page: a halo around the current step's target, an arrow pointing at
 * it and a bubble with its message. Pointer input passes through to the page except where the
 * step takes it (a click-anywhere layer, the bubble).
 */
export function TourOverlay({ step: stepId, onAdvance, onSkip }: TourOverlayProps) {
  const step = stepId ? TOUR_STEPS[stepId] : null;
  usePageMarks(step);
  useTargetClicks(step, onAdvance);
  const shown = useShownStep(step);
  const { target, extras } = useTourTargets(shown);
  const question = useSkipQuestion(shown);
  if (!shown || !target) return null;

  // The overlay's own clicks are the tour's: the page under it never sees them.
  const advanceAlone = (event: MouseEvent) => {
    event.stopPropagation();
    onAdvance();
  };
  const { width, height } = { width: window.innerWidth, height: window.innerHeight };
  const placement = placeTour(shown.arrow, target, width, height);
  return (
    <div data-tour-overlay={shown.id} data-tour-target={target.mark}>
      {shown.advance === "anywhere" && (
        <div
          data-tour-catch=""
          className="pointer-events-auto fixed inset-0 cursor-pointer"
          style={LAYER}
          onClick={advanceAlone}
        />
      )}
      {shown.spotlight && <Spotlight rect={target} />}
      <Halo rect={target} />
      {extras.map((rect, index) => (
        <Halo key={index} rect={rect} />
      ))}
      {placement.arrow && <Arrow {...placement.arrow} />}
      {shown.message !== null && (
        <div
          role="dialog"
          aria-label={shown.message}
          className={`tour-bubble tour-glass pointer-events-auto fixed cursor-pointer text-white ${
            shown.compact
              ? "px-[0.7rem] py-[0.5rem] text-[0.78rem]"
              : "px-[1rem] py-[0.85rem] text-[0.9rem]"
          }`}
          style={bubbleStyle(placement.bubble)}
          onClick={advanceAlone}
        >
          {question.asking ? (
            <SkipQuestion onSkip={onSkip} onCancel={question.cancel} />
          ) : (
            <p className="m-0 leading-snug font-medium">{shown.message}</p>
          )}
          {!shown.compact && !question.asking && (
            <button
              type="button"
              onClick={(event) => {
                event.stopPropagation();
                onSkip();
              }}
              className="mt-[0.6rem] cursor-pointer border-0 bg-transparent p-0 text-[0.68rem] font-semibold tracking-[0.08em] text-muted uppercase hover:text-white"
            >
              Pular tour
            </button>
          )}
        </div>
      )}
    </div>
  );
}
