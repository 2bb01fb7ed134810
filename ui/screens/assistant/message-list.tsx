import { useLayoutEffect, useRef } from "react";
import type { ConversationMessage, TaskDraft } from "@/api/records/conversation-records";
import { pendingDrafts } from "./conversation-state";
import { MessageView } from "./message-view";
import { followBehavior } from "./scroll-behavior";
import { SuggestedReplies } from "./suggested-replies";
import { TypingDots } from "./typing-dots";

export interface MessageListProps {
  messages: readonly ConversationMessage[];
  isLoading: boolean;
  isSending: boolean;
  error: string | null;
  restrictToToday: boolean;
  onSend(text: string): void;
  onApprove(messageId: string, drafts: TaskDraft[], startingDate?: string): Promise<void>;
  onDiscard(messageId: string): void;
}

/** The open conversation, kept scrolled to its end as it grows. */
export function MessageList({
  messages,
  isLoading,
  isSending,
  error,
  restrictToToday,
  onSend,
  onApprove,
  onDiscard,
}: MessageListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const shown = useRef({ firstId: undefined as string | undefined, count: 0 });

  const count = messages.length;
  const firstId = messages[0]?.id;
  useLayoutEffect(() => {
    const element = scroller.current;
    const now = { firstId, count };
    const behavior = followBehavior(shown.current, now);
    shown.current = now;
    element?.scrollTo?.({ top: element.scrollHeight, behavior });
  }, [count, firstId, isSending]);

  const last = messages.at(-1);
  const replies =
    last?.role === "assistant" && !isSending ? (last.metadata?.suggestedReplies ?? []) : [];
  const empty = count === 0;
  return (
    <div
      ref={scroller}
      aria-label="Mensagens"
      role="log"
      className={`flex min-h-0 flex-1 flex-col gap-[0.75rem] px-[0.9rem] py-[0.75rem] ${empty ? "overflow-hidden" : "overflow-y-auto"}`}
    >
      {isLoading && <p className="m-0 text-[0.85rem] text-muted italic">Carregando…</p>}
      {!isLoading && empty && (
        <div className="m-auto text-center">
          <p className="m-0 font-display text-[1.3rem] text-white">Vamos nos organizar</p>
          <p className="m-0 text-[0.9rem] text-muted">Comece me falando seus afazeres</p>
        </div>
      )}
      {messages.map((message) => (
        <MessageView
          key={message.id}
          message={message}
          disabled={pendingDrafts(message).length > 0 && isSending}
          restrictToToday={restrictToToday}
          onApprove={onApprove}
          onDiscard={onDiscard}
        />
      ))}
      {replies.length > 0 && <SuggestedReplies replies={replies} onSend={onSend} />}
      {isSending && <TypingDots />}
      {error !== null && (
        <div
          role="alert"
          className="rounded-md border border-danger/40 bg-danger/10 px-[0.6rem] py-[0.4rem] text-[0.8rem] text-danger-pale"
        >
          {error}
        </div>
      )}
    </div>
  );
}
