import { useEffect, useRef, useState } from "react";
import type { TargetRect } from "./tour-placement";
import type { TourStep } from "./tour-steps";

/** How often the overlay looks again for its targets, which come and go with the page. */
export const TOUR_POLL_MS = 200;

const marked = (id: string) => `[data-onboarding-id="${id}"]`;

function rectOf(element: Element): TargetRect {
  const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
  return { left, top, right, bottom, width, height };
}

/** A target's rectangle, with the mark of the element measured (the target's or its revealer's). */
export interface MarkedRect extends TargetRect {
  mark: string;
}

/** The first target's rectangle (null when absent or not laid out) and every extra target's. */
export interface TourTargets {
  target: MarkedRect | null;
  extras: TargetRect[];
}

const EMPTY: TourTargets = { target: null, extras: [] };

const laidOut = (rect: TargetRect) => rect.width + rect.height > 0;

const outsideWindow = (rect: TargetRect) =>
  rect.top < 0 ||
  rect.left < 0 ||
  rect.bottom > window.innerHeight ||
  rect.right > window.innerWidth;

/** The step's target, or what reveals it while it is absent or not laid out. */
function findTarget(step: TourStep): { element: Element; rect: MarkedRect } | null {
  for (const mark of [step.target, step.revealer]) {
    const element = mark ? document.querySelector(marked(mark)) : null;
    const rect = element && rectOf(element);
    if (mark && element && rect && laidOut(rect)) return { element, rect: { ...rect, mark } };
  }
  return null;
}

function measure(step: TourStep, scrolled: WeakSet<Element>): TourTargets {
  const found = findTarget(step);
  // A target scrolled away (a row below the fold, a day off to the side) is brought into view
  // once; after that the user's own scrolling wins.
  if (found && outsideWindow(found.rect) && !scrolled.has(found.element)) {
    scrolled.add(found.element);
    found.element.scrollIntoView({ block: "center", inline: "center" });
    found.rect = { ...rectOf(found.element), mark: found.rect.mark };
  }
  const extras = step.extraTarget
    ? [...document.querySelectorAll(marked(step.extraTarget))].map(rectOf)
    : [];
  return { target: found?.rect ?? null, extras };
}

const sameRect = (a: TargetRect | null, b: TargetRect | null) =>
  a === b ||
  (a !== null &&
    b !== null &&
    a.left === b.left &&
    a.top === b.top &&
    a.width === b.width &&
    a.height === b.height);

const sameTargets = (a: TourTargets, b: TourTargets) =>
  a.target?.mark === b.target?.mark &&
  sameRect(a.target, b.target) &&
  a.extras.length === b.extras.length &&
  a.extras.every((rect, index) => sameRect(rect, b.extras[index]));

/** Where the step's targets are: measured at once, every 200 ms, on resize and on any scroll. */
export function useTourTargets(step: TourStep | null): TourTargets {
  // Kept with the step they belong to, so a new step never draws at the last one's place.
  const [measured, setMeasured] = useState<{ step: TourStep; targets: TourTargets } | null>(null);
  useEffect(() => {
    if (!step) return;
    const scrolled = new WeakSet<Element>();
    const update = () => {
      const next = measure(step, scrolled);
      setMeasured((current) =>
        current?.step === step && sameTargets(current.targets, next)
          ? current
          : { step, targets: next },
      );
    };
    update();
    const timer = window.setInterval(update, TOUR_POLL_MS);
    window.addEventListener("resize", update);
    // Capturing: a scroll inside any container moves the target as much as the page's does.
    window.addEventListener("scroll", update, true);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener("resize", update);
      window.removeEventListener("scroll", update, true);
    };
  }, [step]);
  return measured && measured.step === step ? measured.targets : EMPTY;
}

/**
 * Clicks on the step's targets (and extra targets) advance it; new elements are picked up every
 * 200 ms. A swallowed click is stopped on its target, before the page's own handlers see it.
 */
export function useTargetClicks(step: TourStep | null, onAdvance: () => void): void {
  const advance = useRef(onAdvance);
  useEffect(() => {
    advance.current = onAdvance;
  });
  useEffect(() => {
    if (!step || step.advance !== "target") return;
    const swallow = step.swallow === true;
    const onClick = (event: Event) => {
      if (swallow) {
        event.stopPropagation();
        event.preventDefault();
      }
      advance.current();
    };
    const attached = new Set<Element>();
    const selector = [step.target, step.extraTarget]
      .filter((id): id is string => id !== undefined)
      .map(marked)
      .join(",");
    const sync = () => {
      const present = new Set(document.querySelectorAll(selector));
      for (const element of attached) {
        if (present.has(element)) continue;
        element.removeEventListener("click", onClick, true);
        attached.delete(element);
      }
      for (const element of present) {
        if (attached.has(element)) continue;
        element.addEventListener("click", onClick, true);
        attached.add(element);
      }
    };
    sync();
    const timer = window.setInterval(sync, TOUR_POLL_MS);
    return () => {
      window.clearInterval(timer);
      for (const element of attached) element.removeEventListener("click", onClick, true);
    };
  }, [step]);
}
