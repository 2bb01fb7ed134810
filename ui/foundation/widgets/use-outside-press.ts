import { useEffect, useRef, type RefObject } from "react";

type Inside = RefObject<HTMLElement | null> | (() => HTMLElement | null);

/**
 * While `active`, a mouse or pen press outside every `inside` element calls `onOutside`. The
 * watcher is armed on the next turn of the event loop, so the press that opened a menu does not
 * close it again.
 */
export function useOutsidePress(
  active: boolean,
  inside: readonly Inside[],
  onOutside: (event: PointerEvent) => void,
): void {
  const latest = useRef({ inside, onOutside });
  useEffect(() => {
    latest.current = { inside, onOutside };
  });

  useEffect(() => {
    if (!active) return;
    const onPress = (event: PointerEvent) => {
      const target = event.target as Node | null;
      const hit = latest.current.inside.some((entry) => {
        const element = typeof entry === "function" ? entry() : entry.current;
        return Boolean(element && target && element.contains(target));
      });
      if (!hit) latest.current.onOutside(event);
    };
    const timer = window.setTimeout(() => {
      document.addEventListener("pointerdown", onPress, true);
    }, 0);
    return () => {
      window.clearTimeout(timer);
      document.removeEventListener("pointerdown", onPress, true);
    };
  }, [active]);
}
