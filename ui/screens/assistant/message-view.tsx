import { memo, useCallback } from "react";
import type { ConversationMessage, TaskDraft } from "@/api/records/conversation-records";
import { actionLabel } from "./assistant-labels";
import { pendingDrafts } from "./conversation-state";
import { DraftEditor } from "./draft-editor";

export interface MessageViewProps {
  message: ConversationMessage;
  /** The panel is sending: the drafts wait. */
  disabled: boolean;
  restrictToToday: boolean;
  onApprove(messageId: string, drafts: TaskDraft[], startingDate?: string): Promise<void>;
  onDiscard(messageId: string): void;
}

/** One message: the user's in a box; the assistant's text, what it did, and what it proposes. */
export const MessageView = memo(function MessageView({
  message,
  disabled,
  restrictToToday,
  onApprove,
  onDiscard,
}: MessageViewProps) {
  const id = message.id;
  const approve = useCallback(
    (drafts: TaskDraft[], startingDate?: string) => onApprove(id, drafts, startingDate),
    [onApprove, id],
  );
  const discard = useCallback(() => onDiscard(id), [onDiscard, id]);

  if (message.role === "user") {
    return (
      <div
        data-message-role="user"
        className="ml-[1.5rem] rounded-lg border border-line bg-surface px-[0.75rem] py-[0.5rem] text-[0.9rem] whitespace-pre-wrap text-ink"
      >
        {message.content}
      </div>
    );
  }
  const actions = message.metadata?.actions ?? [];
  const drafts = pendingDrafts(message);
  return (
    <div data-message-role="assistant" className="text-[0.9rem] text-bright">
      {message.content !== "" && <p className="m-0 whitespace-pre-wrap">{message.content}</p>}
      {actions.length > 0 && (
        <ul aria-label="O que o Nivo fez" className="m-0 mt-[0.35rem] list-none p-0">
          {actions.map((action, index) => (
            <li key={`${action.kind}:${action.id ?? index}`} className="text-[0.85rem]">
              <span aria-hidden="true" className="mr-[0.35rem] text-success">
                ✓
              </span>
              {actionLabel(action.kind)}
              {action.title ? `: ${action.title}` : ""}
            </li>
          ))}
        </ul>
      )}
      {drafts.length > 0 && (
        <DraftEditor
          drafts={drafts}
          onApprove={approve}
          onDiscard={discard}
          disabled={disabled}
          restrictToToday={restrictToToday}
        />
      )}
    </div>
  );
});
