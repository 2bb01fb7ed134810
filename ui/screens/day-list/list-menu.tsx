import { useLayoutEffect, useState, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { Popover } from "@/foundation/widgets/popover";
import { menuPlacement } from "./menu-placement";

export interface ListMenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  /** The list's scrolling view: the menu opens towards the side of it with more room. */
  viewRef: RefObject<HTMLElement | null>;
  /** The height the menu would like, in px. */
  wanted: number;
  onClose(): void;
  label: string;
  role?: "menu" | "dialog";
  className?: string;
  children: ReactNode;
}

/**
 * A menu of the day-part list. It opens below its button, or above when the view has no room
 * below and more above, never taller than that room; a transparent layer over the window takes
 * the click that closes it, so that click does nothing else.
 */
export function ListMenu({
  open,
  anchorRef,
  viewRef,
  wanted,
  onClose,
  label,
  role = "menu",
  className = "",
  children,
}: ListMenuProps) {
  const [placement, setPlacement] = useState(() => ({
    side: "below" as "below" | "above",
    maxHeight: wanted,
  }));

  useLayoutEffect(() => {
    if (!open) return;
    const button = anchorRef.current?.getBoundingClientRect();
    const view = viewRef.current?.getBoundingClientRect() ?? {
      top: 0,
      bottom: window.innerHeight,
    };
    if (button) setPlacement(menuPlacement(button, view, wanted));
  }, [open, anchorRef, viewRef, wanted]);

  if (!open) return null;
  return (
    <>
      {createPortal(
        <div
          data-testid="menu-layer"
          aria-hidden="true"
          className="fixed inset-0 z-[399]"
          onClick={onClose}
        />,
        document.body,
      )}
      <Popover
        open
        anchorRef={anchorRef}
        onClose={onClose}
        prefer={placement.side}
        role={role}
        aria-label={label}
        style={{ maxHeight: placement.maxHeight }}
        className={`overflow-y-auto ${className}`}
      >
        {children}
      </Popover>
    </>
  );
}
