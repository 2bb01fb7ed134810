import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { LIST_HEIGHT, timeListDirection } from "./time-list-direction";
import { useOutsidePress } from "./use-outside-press";

const HOURS = Array.from({ length: 24 }, (_, hour) => String(hour).padStart(2, "0"));
const MINUTES = ["00", "15", "30", "45"];

type ListKind = keyof typeof LIST_HEIGHT;

export interface TimePickerProps {
  /** "HH:MM"; empty counts as "09:00". */
  value: string;
  onChange: (value: string) => void;
  /** Added to the outer element's classes. */
  className?: string;
  /** Names the picker for assistive technology, e.g. "Início do dia". */
  label?: string;
}

/** Splits "HH:MM" into its hour and minute texts; what is missing reads "09" and "00". */
export function splitTime(value: string): [string, string] {
  const [hour, minute] = (value || "09:00").split(":");
  return [hour || "09", minute || "00"];
}

/** A time of day in quarter hours: two small buttons, each opening its list. */
export function TimePicker({ value, onChange, className = "", label }: TimePickerProps) {
  const [hour, minute] = splitTime(value);
  const [open, setOpen] = useState<ListKind | null>(null);
  const [direction, setDirection] = useState<"down" | "up">("down");
  const root = useRef<HTMLDivElement>(null);
  const hourTrigger = useRef<HTMLButtonElement>(null);
  const minuteTrigger = useRef<HTMLButtonElement>(null);
  const triggerOf = (kind: ListKind) => (kind === "hours" ? hourTrigger : minuteTrigger);
  const list = useRef<HTMLDivElement>(null);

  useOutsidePress(open !== null, [root], () => setOpen(null));
  useEffect(() => {
    if (!open) return;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      const hadFocus = root.current?.contains(document.activeElement);
      setOpen(null);
      if (hadFocus) (open === "hours" ? hourTrigger : minuteTrigger).current?.focus();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [open]);

  // An opened list shows its current entry in the middle and takes the focus there.
  useLayoutEffect(() => {
    const element = list.current;
    if (!open || !element) return;
    const current =
      element.querySelector<HTMLElement>('[aria-selected="true"]') ??
      element.querySelector<HTMLElement>('[role="option"]');
    if (!current) return;
    element.scrollTop = current.offsetTop - element.clientHeight / 2 + current.offsetHeight / 2;
    current.focus({ preventScroll: true });
  }, [open]);

  function toggle(kind: ListKind) {
    if (open === kind) {
      setOpen(null);
      return;
    }
    const rect = triggerOf(kind).current?.getBoundingClientRect();
    if (rect) {
      setDirection(
        timeListDirection({
          below: window.innerHeight - rect.bottom,
          above: rect.top,
          listHeight: LIST_HEIGHT[kind],
        }),
      );
    }
    setOpen(kind);
  }

  function choose(kind: ListKind, entry: string) {
    onChange(kind === "hours" ? `${entry}:${minute}` : `${hour}:${entry}`);
    setOpen(null);
    triggerOf(kind).current?.focus();
  }

  const renderList = (kind: ListKind) => {
    const entries = kind === "hours" ? HOURS : MINUTES;
    const current = kind === "hours" ? hour : minute;
    return (
      <div
        className={`absolute left-1/2 z-50 w-[4.5rem] -translate-x-1/2 overflow-hidden rounded-xl border border-line bg-surface text-[1rem] font-normal shadow-xl ${
          direction === "up" ? "bottom-full mb-[0.5rem]" : "top-full mt-[0.5rem]"
        }`}
      >
        <div
          ref={list}
          role="listbox"
          aria-label={kind === "hours" ? "Horas" : "Minutos"}
          onKeyDown={(event) => moveFocus(event)}
          className={`relative overflow-y-auto p-[0.25rem] [scrollbar-width:none] [&::-webkit-scrollbar]:hidden ${
            kind === "hours" ? "max-h-[12rem]" : ""
          }`}
          style={
            kind === "hours"
              ? {
                  maskImage:
                    "linear-gradient(to bottom, transparent 0, #000 12px, #000 calc(100% - 12px), transparent 100%)",
                }
              : undefined
          }
        >
          {entries.map((entry) => {
            const selected = entry === current;
            return (
              <button
                key={entry}
                type="button"
                role="option"
                aria-selected={selected}
                onClick={() => choose(kind, entry)}
                className={`block w-full rounded-lg px-[0.5rem] py-[0.3rem] text-center tabular-nums outline-none focus-visible:ring-2 focus-visible:ring-primary ${
                  selected
                    ? "bg-primary/25 text-white"
                    : "text-soft hover:bg-white/5 hover:text-white"
                }`}
              >
                {kind === "hours" ? entry : `:${entry}`}
              </button>
            );
          })}
        </div>
      </div>
    );
  };

  const trigger = (kind: ListKind, text: string) => (
    <span className="relative inline-flex">
      <button
        ref={triggerOf(kind)}
        type="button"
        aria-label={kind === "hours" ? `Hora ${text}` : `Minutos ${text}`}
        aria-haspopup="listbox"
        aria-expanded={open === kind}
        onClick={() => toggle(kind)}
        className="cursor-pointer rounded-md px-[0.1em] tabular-nums transition-colors outline-none hover:text-white focus-visible:ring-2 focus-visible:ring-primary"
      >
        {text}
      </button>
      {open === kind && renderList(kind)}
    </span>
  );

  return (
    <div
      ref={root}
      role="group"
      aria-label={label}
      className={`relative inline-flex items-center justify-center ${className}`}
    >
      {trigger("hours", hour)}
      <span aria-hidden="true" className="px-[0.05em] opacity-40">
        :
      </span>
      {trigger("minutes", minute)}
    </div>
  );
}

/** Arrow keys walk the options of an open list. */
function moveFocus(event: KeyboardEvent<HTMLDivElement>) {
  const options = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="option"]')];
  const index = options.indexOf(document.activeElement as HTMLElement);
  const target =
    event.key === "ArrowDown"
      ? options[Math.min(options.length - 1, index + 1)]
      : event.key === "ArrowUp"
        ? options[Math.max(0, index - 1)]
        : event.key === "Home"
          ? options[0]
          : event.key === "End"
            ? options[options.length - 1]
            : undefined;
  if (!target) return;
  event.preventDefault();
  target.focus();
}
