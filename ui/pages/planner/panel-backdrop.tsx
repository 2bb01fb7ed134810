import { useRef, type ReactNode } from "react";

/**
 * A dimmed, blurred layer over the whole window with its content centred; a click on the layer
 * itself (pressed and released there, not a drag out of the content) asks to close.
 */
export function PanelBackdrop({ onClose, children }: { onClose(): void; children: ReactNode }) {
  const pressedHere = useRef(false);
  return (
    <div
      data-testid="panel-backdrop"
      className="fixed inset-0 z-[300] flex items-center justify-center bg-black/50 p-[1rem] backdrop-blur-[4px]"
      onMouseDown={(event) => {
        pressedHere.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        const here = event.target === event.currentTarget && pressedHere.current;
        pressedHere.current = false;
        if (here) onClose();
      }}
    >
      {children}
    </div>
  );
}
