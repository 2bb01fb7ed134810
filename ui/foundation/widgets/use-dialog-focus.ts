import { useEffect, type RefObject } from "react";

/**
 * While `active`, focus sits inside the dialog (on the dialog itself at first); when it ends,
 * focus goes back to what had it before.
 */
export function useDialogFocus(active: boolean, dialog: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    if (!active) return;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const element = dialog.current;
    if (element && !element.contains(document.activeElement)) element.focus();
    return () => {
      if (before?.isConnected) before.focus();
    };
  }, [active, dialog]);
}
