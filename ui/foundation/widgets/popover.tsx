import {
  useEffect,
  useLayoutEffect,
  useRef,
  type CSSProperties,
  type ReactNode,
  type RefObject,
} from "react";
import { createPortal } from "react-dom";
import { placePopover } from "./popover-placement";
import { useOutsidePress } from "./use-outside-press";

export interface PopoverProps {
  open: boolean;
  /** The element the popover opens from; it gets the focus back when Escape closes. */
  anchorRef: RefObject<HTMLElement | null>;
  onClose: () => void;
  children: ReactNode;
  align?: "start" | "end";
  prefer?: "below" | "above";
  gap?: number;
  className?: string;
  style?: CSSProperties;
  role?: string;
  "aria-label"?: string;
  /** Extra elements whose presses count as inside (the anchor always does). */
  insideRefs?: readonly RefObject<HTMLElement | null>[];
}

// Drawn transparent until measured; still focusable, so a menu can take the focus at once.
const UNPLACED: CSSProperties = { opacity: 0, top: 0, left: 0 };

/**
 * A floating card beside an anchor, drawn over everything: it opens below or, when there is no
 * room, above; a press outside it or Escape closes it.
 */
export function Popover({
  open,
  anchorRef,
  onClose,
  children,
  align = "start",
  prefer = "below",
  gap,
  className = "",
  style,
  role,
  insideRefs = [],
  ...aria
}: PopoverProps) {
  const card = useRef<HTMLDivElement>(null);

  useOutsidePress(open, [card, anchorRef, ...insideRefs], onClose);

  useLayoutEffect(() => {
    if (!open) return;
    // Written straight to the element: the size is known only once it is laid out.
    const place = () => {
      const anchor = anchorRef.current;
      const element = card.current;
      if (!anchor || !element) return;
      const placement = placePopover({
        anchor: anchor.getBoundingClientRect(),
        popover: { width: element.offsetWidth, height: element.offsetHeight },
        viewport: { width: window.innerWidth, height: window.innerHeight },
        align,
        prefer,
        gap,
      });
      element.style.top = `${placement.top}px`;
      element.style.left = `${placement.left}px`;
      element.style.opacity = "";
      element.dataset.side = placement.side;
    };
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
    };
  }, [open, anchorRef, align, prefer, gap]);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.stopPropagation();
      onClose();
      anchorRef.current?.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open, onClose, anchorRef]);

  if (!open) return null;
  return createPortal(
    <div
      ref={card}
      role={role}
      {...aria}
      className={`fixed z-[400] rounded-lg border border-line bg-surface py-[0.25rem] text-ink shadow-xl ${className}`}
      style={{ ...style, ...UNPLACED }}
    >
      {children}
    </div>,
    document.body,
  );
}
