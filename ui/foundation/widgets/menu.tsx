import {
  useLayoutEffect,
  useRef,
  type ButtonHTMLAttributes,
  type KeyboardEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { Popover } from "./popover";

export interface MenuProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  onClose: () => void;
  label: string;
  children: ReactNode;
  align?: "start" | "end";
  prefer?: "below" | "above";
  className?: string;
}

const ITEMS = '[role="menuitem"]:not([disabled]),[role="menuitemradio"]:not([disabled])';

/** A list of choices in a popover; arrow keys move between them, the first takes the focus. */
export function Menu({ open, label, children, className = "", ...popover }: MenuProps) {
  const list = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    if (open) list.current?.querySelector<HTMLElement>(ITEMS)?.focus({ preventScroll: true });
  }, [open]);

  function onKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    const items = [...(list.current?.querySelectorAll<HTMLElement>(ITEMS) ?? [])];
    if (items.length === 0) return;
    const at = items.indexOf(document.activeElement as HTMLElement);
    const next: Record<string, number> = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    };
    if (!(event.key in next)) return;
    event.preventDefault();
    items[next[event.key]].focus();
  }

  return (
    <Popover open={open} {...popover} className={`min-w-[10rem] ${className}`}>
      <div ref={list} role="menu" aria-label={label} onKeyDown={onKeyDown}>
        {children}
      </div>
    </Popover>
  );
}

export interface MenuItemProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  /** Marks the current choice of a set (a radio-like entry). */
  checked?: boolean;
  icon?: ReactNode;
  tone?: "default" | "danger";
}

/** One entry of a `Menu`. */
export function MenuItem({
  checked,
  icon,
  tone = "default",
  className = "",
  children,
  ...rest
}: MenuItemProps) {
  const radio = checked !== undefined;
  return (
    <button
      type="button"
      role={radio ? "menuitemradio" : "menuitem"}
      aria-checked={radio ? checked : undefined}
      tabIndex={-1}
      {...rest}
      className={`flex w-full cursor-pointer items-center gap-[0.6rem] px-[0.75rem] py-[0.45rem] text-left text-[0.85rem] outline-none hover:bg-white/10 focus-visible:bg-white/10 disabled:cursor-default disabled:opacity-50 aria-checked:text-primary ${tone === "danger" ? "text-danger-soft" : ""} ${className}`}
    >
      {icon}
      {children}
    </button>
  );
}

export function MenuSeparator() {
  return <div role="separator" className="my-[0.25rem] h-px bg-line" />;
}

/** A menu's small upper-case title above its entries. */
export function MenuHeading({ children }: { children: ReactNode }) {
  return (
    <div className="px-[0.75rem] pt-[0.35rem] pb-[0.2rem] text-[0.7rem] font-semibold tracking-wide text-muted uppercase">
      {children}
    </div>
  );
}
