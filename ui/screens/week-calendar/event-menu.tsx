import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import {
  CalendarIcon,
  CheckIcon,
  PlayIcon,
  RepeatIcon,
  TrashIcon,
} from "@/foundation/widgets/icons";
import { InlineEditor } from "@/foundation/widgets/inline-editor";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { isCancelled } from "./card-look";
import { menuLabel, menuOffer, type EventMenuCallbacks } from "./event-menu-actions";
import { DeleteChoices, RepeatChoices, RescheduleChoices } from "./event-menu-choices";
import { placeMenu, type Point } from "./menu-placement";
import { clockTime } from "./time-text";

export interface EventMenuProps extends EventMenuCallbacks, Point {
  item: CalendarItem;
  onClose(): void;
  now?: () => Date;
}

const MENU_WIDTH = 240;

function ActionButton(props: {
  label: string;
  hover?: string;
  tone: string;
  expanded?: boolean;
  onClick(): void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={props.hover ?? props.label}
      aria-label={props.label}
      aria-expanded={props.expanded}
      onClick={props.onClick}
      className={`flex h-[2rem] w-[2rem] cursor-pointer items-center justify-center rounded-lg bg-white/5 transition-colors hover:bg-white/15 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${props.tone}`}
    >
      {props.children}
    </button>
  );
}

/**
 * The floating card of actions on one calendar entry, opened at the pointer. It decides what
 * the entry allows; the owner's callbacks carry the actions out. Mounted only while open, so
 * closing forgets its lists, fields and pending title.
 */
export function EventMenu({
  item,
  x,
  y,
  onClose,
  now = () => new Date(),
  ...callbacks
}: EventMenuProps) {
  const card = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);
  const [list, setList] = useState<"delete" | "reschedule" | "repeat" | null>(null);
  const [editing, setEditing] = useState(false);
  const [pending, setPending] = useState<string | null>(null);
  // The pending title has served its purpose once the item carries it.
  if (pending !== null && item.title === pending) setPending(null);

  useLayoutEffect(() => {
    const element = card.current;
    if (!element) return;
    setPlace(
      placeMenu(
        { x, y },
        { width: element.offsetWidth, height: element.offsetHeight },
        { width: window.innerWidth, height: window.innerHeight },
      ),
    );
  }, [x, y]);

  // Escape closes from anywhere; a title being edited keeps its own Escape.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [onClose]);

  const offer = menuOffer(item, callbacks);
  const cancelled = isCancelled(item);
  const title = pending ?? item.title;
  const act = (action?: (item: CalendarItem) => void) => () => {
    action?.(item);
    onClose();
  };

  async function rename(text: string) {
    setEditing(false);
    const next = text.trim();
    if (!next || next === title) return;
    setPending(next);
    try {
      await callbacks.onUpdateEventTitle?.(item, next);
    } catch (error) {
      console.error("Error renaming event:", error);
      setPending(null);
    }
  }

  async function reschedule(day: Date) {
    setList(null);
    try {
      await callbacks.onRescheduleEvent?.(item, day);
    } catch {
      // The owner has reported it; the menu closes either way.
    } finally {
      onClose();
    }
  }

  return createPortal(
    <>
      <div
        data-testid="event-menu-layer"
        className="fixed inset-0 z-[450]"
        onClick={onClose}
        onContextMenu={(event) => {
          event.preventDefault();
          onClose();
        }}
      />
      <div
        ref={card}
        role="dialog"
        aria-label={`Ações de ${item.title}`}
        className="fixed z-[460] rounded-xl border border-line bg-surface p-[0.75rem] text-ink shadow-2xl"
        style={{
          width: MENU_WIDTH,
          top: place?.top ?? y,
          left: place?.left ?? x,
          visibility: place ? undefined : "hidden",
        }}
        onPointerDown={(event) => event.stopPropagation()}
        onClick={(event) => event.stopPropagation()}
        onContextMenu={(event) => event.preventDefault()}
      >
        <div className="truncate text-[0.65rem] font-semibold tracking-wider text-muted uppercase">
          {menuLabel(item)}
        </div>
        {editing ? (
          <InlineEditor
            initialValue={title}
            aria-label="Título do evento"
            onCommit={(text) => void rename(text)}
            onCancel={() => setEditing(false)}
            className="mt-[0.15rem] w-full rounded border border-line bg-planner px-[0.3rem] font-display text-[1rem] text-ink"
          />
        ) : (
          <div
            title={offer.rename ? "Clique para renomear" : undefined}
            onClick={offer.rename ? () => setEditing(true) : undefined}
            className={`mt-[0.15rem] truncate font-display text-[1rem] ${offer.rename ? "cursor-text" : ""} ${
              cancelled ? "text-muted line-through" : "text-white"
            }`}
          >
            {cancelled ? `X ${title}` : title}
          </div>
        )}
        <div className="mt-[0.1rem] text-[0.78rem] text-muted">
          {clockTime(item.start)} — {clockTime(item.end)}
        </div>
        {item.repeatText && (
          <div className="mt-[0.1rem] flex items-center gap-[0.3rem] text-[0.75rem] text-muted">
            <RepeatIcon size={11} />
            {item.repeatText}
          </div>
        )}
        <div className="relative mt-[0.6rem] flex justify-center gap-[0.5rem]">
          {offer.start && (
            <ActionButton
              label="Iniciar tarefa"
              hover="Iniciar tarefa (abre a janela do timer)"
              tone="text-primary-light"
              onClick={act(callbacks.onStartTask)}
            >
              <PlayIcon />
            </ActionButton>
          )}
          {offer.complete && (
            <ActionButton
              label="Marcar como concluído"
              tone="text-success"
              onClick={act(callbacks.onMarkAsCompleted)}
            >
              <CheckIcon />
            </ActionButton>
          )}
          {offer.reschedule && (
            <ActionButton
              label="Reagendar"
              tone="text-soft"
              expanded={list === "reschedule"}
              onClick={() => setList(list === "reschedule" ? null : "reschedule")}
            >
              <CalendarIcon />
            </ActionButton>
          )}
          {offer.repeat && (
            <ActionButton
              label="Repetir"
              tone="text-soft"
              expanded={list === "repeat"}
              onClick={() => setList(list === "repeat" ? null : "repeat")}
            >
              <RepeatIcon />
            </ActionButton>
          )}
          {offer.remove && (
            <ActionButton
              label="Excluir"
              tone="text-danger-soft"
              expanded={offer.deleteChoices ? list === "delete" : undefined}
              onClick={
                offer.deleteChoices
                  ? () => setList(list === "delete" ? null : "delete")
                  : act(callbacks.onRemoveEvent)
              }
            >
              <TrashIcon />
            </ActionButton>
          )}
          {list === "delete" && (
            <DeleteChoices
              onSchedule={callbacks.onRemoveEvent && act(callbacks.onRemoveEvent)}
              onTask={act(callbacks.onRemoveEventAndTask)}
            />
          )}
          {list === "repeat" && (
            <RepeatChoices
              day={item.start}
              current={callbacks.repeatOf?.(item) ?? null}
              onPreset={(rule) => act((chosen) => callbacks.onRepeatPreset?.(chosen, rule))()}
              onCustom={act(callbacks.onRepeatCustom)}
            />
          )}
          {list === "reschedule" && (
            <RescheduleChoices now={now()} onChoose={(day) => void reschedule(day)} />
          )}
        </div>
      </div>
    </>,
    document.body,
  );
}
