import { useLayoutEffect, useRef, useState } from "react";
import type { ConversationMessage, TaskDraft } from "@/api/records/conversation-records";
import { pendingDrafts } from "./conversation-state";
import { MessageView } from "./message-view";
import { followBehavior } from "./scroll-behavior";
import { SuggestedReplies } from "./suggested-replies";
import { TypingDots } from "./typing-dots";

/**
 * A long conversation opens with its latest messages only, and reading upwards brings earlier
 * ones in batches: opening and scrolling cost about the same for 50 messages or 5 000.
 */
const BATCH = 40;
/** How close to the top (px) reading must come before the next batch is rendered. */
const EARLIER_MARGIN = 600;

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

  // Another conversation (or the same one replaced) starts again from its latest batch.
  const [start, setStart] = useState(() => Math.max(0, count - BATCH));
  const [startFor, setStartFor] = useState(firstId);
  if (startFor !== firstId) {
    setStartFor(firstId);
    setStart(Math.max(0, count - BATCH));
  }
  // Distance from the content's end to the view's top before a batch was added above.
  const keptFromEnd = useRef<number | null>(null);
  const showEarlier = () => {
    const element = scroller.current;
    if (!element || start === 0 || keptFromEnd.current !== null) return;
    keptFromEnd.current = element.scrollHeight - element.scrollTop;
    setStart(Math.max(0, start - BATCH));
  };
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element || keptFromEnd.current === null) return;
    element.scrollTop = element.scrollHeight - keptFromEnd.current;
    keptFromEnd.current = null;
  }, [start]);
  // Messages too short to fill the view leave nothing to scroll by: bring earlier ones at once.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (element && element.scrollHeight <= element.clientHeight + EARLIER_MARGIN) showEarlier();
  });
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
      onScroll={(event) => {
        if (event.currentTarget.scrollTop < EARLIER_MARGIN) showEarlier();
      }}
      className={`flex min-h-0 flex-1 flex-col gap-[0.75rem] bg-planner px-[0.9rem] py-[0.75rem] [overflow-anchor:none] ${empty ? "overflow-hidden" : "overflow-y-auto"}`}
    >
      {isLoading && <p className="m-0 text-[0.85rem] text-muted italic">Carregando…</p>}
      {!isLoading && empty && (
        <div className="m-auto text-center">
          <p className="m-0 font-display text-[1.3rem] text-white">Vamos nos organizar</p>
          <p className="m-0 text-[0.9rem] text-muted">Comece me falando seus afazeres</p>
        </div>
      )}
      {messages.slice(Math.min(start, count)).map((message) => (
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
