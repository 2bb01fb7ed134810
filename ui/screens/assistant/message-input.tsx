import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { previewTooltip } from "./assistant-labels";
import { EyeIcon, SendIcon } from "./assistant-icons";

const MAX_HEIGHT_PX = 200;
const FOCUS_DELAY_MS = 100;
const AUTO_SEND_DELAY_MS = 300;

export interface MessageInputProps {
  disabled: boolean;
  previewMode: boolean;
  onPreviewMode(on: boolean): void;
  onSend(text: string): void;
  /** A text handed in from outside (the tour): it fills the field. */
  prefillText?: string;
  /** Sends the prefilled text by itself a moment later. */
  autoSend?: boolean;
  onPrefillConsumed?(): void;
}

/** The field the user writes in, the preview switch and the send button. */
export function MessageInput({
  disabled,
  previewMode,
  onPreviewMode,
  onSend,
  prefillText,
  autoSend = false,
  onPrefillConsumed,
}: MessageInputProps) {
  const [text, setText] = useState("");
  const field = useRef<HTMLTextAreaElement>(null);
  const callbacks = useRef({ onSend, onPrefillConsumed });
  useEffect(() => {
    callbacks.current = { onSend, onPrefillConsumed };
  });

  useEffect(() => {
    const timer = window.setTimeout(() => field.current?.focus(), FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, []);

  // One row that grows with its content up to 200 px, then scrolls.
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.style.height = "auto";
    const height = Math.min(element.scrollHeight, MAX_HEIGHT_PX);
    if (height > 0) element.style.height = `${height}px`;
    element.style.overflowY = element.scrollHeight > MAX_HEIGHT_PX ? "auto" : "hidden";
  }, [text]);

  // A new prefill replaces the text as it renders; the effect below focuses and sends it.
  const [prefillShown, setPrefillShown] = useState<string | undefined>(undefined);
  if (prefillText !== prefillShown) {
    setPrefillShown(prefillText);
    if (prefillText) setText(prefillText);
  }
  useEffect(() => {
    if (!prefillText) return;
    field.current?.focus();
    if (!autoSend) {
      callbacks.current.onPrefillConsumed?.();
      return;
    }
    // A new prefill within the delay replaces this one, whose send is then dropped.
    const timer = window.setTimeout(() => {
      callbacks.current.onSend(prefillText);
      setText("");
      callbacks.current.onPrefillConsumed?.();
    }, AUTO_SEND_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [prefillText, autoSend]);

  const blank = text.trim() === "";
  const send = () => {
    if (blank || disabled) return;
    const trimmed = text.trim();
    setText("");
    onSend(trimmed);
  };

  return (
    <div className="shrink-0 border-t border-line px-[0.75rem] pt-[0.6rem] pb-[0.75rem]">
      <textarea
        ref={field}
        rows={1}
        value={text}
        disabled={disabled}
        aria-label="Mensagem para o Nivo"
        placeholder="Mande uma mensagem… (Enter envia)"
        data-onboarding-id="agent-input"
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
          event.preventDefault();
          send();
        }}
        className="block w-full resize-none rounded-lg border border-line bg-surface px-[0.75rem] py-[0.5rem] text-[0.9rem] text-ink outline-none placeholder:text-muted-strong focus:border-primary disabled:opacity-60"
      />
      <div className="mt-[0.5rem] flex items-center justify-between">
        <button
          type="button"
          role="switch"
          aria-checked={previewMode}
          title={previewTooltip(previewMode)}
          onClick={() => onPreviewMode(!previewMode)}
          className={`inline-flex h-[1.75rem] cursor-pointer items-center gap-[0.35rem] rounded-full border px-[0.7rem] text-[0.78rem] font-medium transition-colors ${
            previewMode
              ? "border-primary-fill bg-primary-fill text-white hover:bg-primary-fill-hover"
              : "border-line-strong bg-transparent text-muted hover:text-white"
          }`}
        >
          <EyeIcon size={14} />
          Prévia
        </button>
        <IconButton
          label="Enviar (Enter)"
          tone="plain"
          disabled={blank || disabled}
          onClick={send}
          className="h-[2rem] w-[2rem] rounded-full bg-primary text-white hover:bg-primary-hover disabled:cursor-default disabled:opacity-40"
        >
          <SendIcon size={16} />
        </IconButton>
      </div>
    </div>
  );
}
