import { useEffect, useRef, useState } from "react";
import { headerTitle } from "./assistant-labels";
import { ConversationHistory } from "./conversation-history";
import { MessageInput } from "./message-input";
import { MessageList } from "./message-list";
import { PanelHeader } from "./panel-header";
import { useConversations } from "./use-conversations";

export interface AssistantPanelProps {
  open: boolean;
  onClose(): void;
  /** The assistant changed tasks or slots: the planner fetches them again. */
  onChange(): void;
  prefillText?: string;
  onPrefillConsumed?(): void;
  autoSend?: boolean;
  /** Each new non-zero value starts a new conversation. */
  newConversationSignal?: number;
  /** Approved drafts can only be planned from today. */
  restrictToToday?: boolean;
}

/** Nivo's column: the conversation, its history, and the field to write in. */
export function AssistantPanel({ open, ...props }: AssistantPanelProps) {
  if (!open) return null;
  return <OpenPanel {...props} />;
}

function OpenPanel({
  onClose,
  onChange,
  prefillText,
  onPrefillConsumed,
  autoSend,
  newConversationSignal = 0,
  restrictToToday = false,
}: Omit<AssistantPanelProps, "open">) {
  const chat = useConversations(onChange);
  const [historyShown, setHistoryShown] = useState(false);

  const { startNewConversation } = chat;
  const signalActedOn = useRef(0);
  useEffect(() => {
    if (newConversationSignal === 0 || newConversationSignal === signalActedOn.current) return;
    signalActedOn.current = newConversationSignal;
    void startNewConversation();
  }, [newConversationSignal, startNewConversation]);

  const open = chat.conversations.find((conversation) => conversation.id === chat.activeId);
  return (
    <section aria-label="Assistente" className="flex h-full min-h-0 flex-col bg-planner text-ink">
      <PanelHeader
        title={headerTitle(open)}
        historyShown={historyShown}
        onNew={() => void chat.startNewConversation()}
        onToggleHistory={() => setHistoryShown((shown) => !shown)}
        onClose={onClose}
      />
      {historyShown && (
        <ConversationHistory
          conversations={chat.conversations}
          activeId={chat.activeId}
          hasMore={chat.hasMoreConversations}
          isLoadingMore={chat.isLoadingMore}
          onOpen={(id) => {
            setHistoryShown(false);
            void chat.loadConversation(id);
          }}
          onDelete={(id) => void chat.deleteConversation(id)}
          onLoadMore={() => void chat.loadMoreConversations()}
        />
      )}
      <MessageList
        messages={chat.messages}
        isLoading={chat.isLoading}
        isSending={chat.isSending}
        error={chat.error}
        restrictToToday={restrictToToday}
        onSend={(text) => void chat.sendMessage(text)}
        onApprove={chat.approveDrafts}
        onDiscard={chat.discardDrafts}
      />
      <MessageInput
        disabled={chat.isSending}
        previewMode={chat.previewMode}
        onPreviewMode={chat.setPreviewMode}
        onSend={(text) => void chat.sendMessage(text)}
        prefillText={prefillText}
        autoSend={autoSend}
        onPrefillConsumed={onPrefillConsumed}
      />
    </section>
  );
}
