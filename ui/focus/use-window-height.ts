import { useEffect, type RefObject } from "react";
import { FOCUS_WINDOW_WIDTH, heightToSend } from "./window-height";

/**
 * Keeps the window as tall as its card: measured on the first frame and on every change of the
 * card's size.
 */
export function useWindowHeight(
  card: RefObject<HTMLElement | null>,
  resize: (width: number, height: number) => Promise<void>,
): void {
  useEffect(() => {
    const element = card.current;
    if (!element) return;
    let lastSent = 0;
    const measure = () => {
      const height = heightToSend(lastSent, element.getBoundingClientRect().height);
      if (height === null) return;
      lastSent = height;
      resize(FOCUS_WINDOW_WIDTH, height).catch((error: unknown) =>
        console.error("Error resizing window:", error),
      );
    };
    const frame = requestAnimationFrame(measure);
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
    };
  }, [card, resize]);
}
