import { useEffect } from "react";

/**
 * Calls `prime` once, on the window's first pointer press or key press, before any other handler
 * sees it: audio may only start after a user gesture.
 */
export function useFirstGesturePriming(prime: () => void): void {
  useEffect(() => {
    const options = { capture: true } as const;
    const onGesture = () => {
      stop();
      prime();
    };
    function stop() {
      window.removeEventListener("pointerdown", onGesture, options);
      window.removeEventListener("keydown", onGesture, options);
    }
    window.addEventListener("pointerdown", onGesture, options);
    window.addEventListener("keydown", onGesture, options);
    return stop;
  }, [prime]);
}
