import type { Conversation } from "@/api/records/conversation-records";
import { IconButton } from "@/foundation/widgets/icon-button";
import { TrashIcon } from "@/foundation/widgets/icons";
import { historyTitle } from "./assistant-labels";

export interface ConversationHistoryProps {
  conversations: readonly Conversation[];
  activeId: string | null;
  hasMore: boolean;
  isLoadingMore: boolean;
  onOpen(id: string): void;
  onDelete(id: string): void;
  onLoadMore(): void;
}

/** Past conversations, newest first; a row opens its conversation, its trash deletes it. */
export function ConversationHistory({
  conversations,
  activeId,
  hasMore,
  isLoadingMore,
  onOpen,
  onDelete,
  onLoadMore,
}: ConversationHistoryProps) {
  return (
    <nav
      aria-label="Histórico de conversas"
      className="max-h-[40%] shrink-0 overflow-y-auto border-b border-line px-[0.5rem] py-[0.4rem]"
    >
      {conversations.length === 0 ? (
        <p className="m-0 px-[0.5rem] py-[0.4rem] text-[0.8rem] text-muted">
          Nenhuma conversa ainda.
        </p>
      ) : (
        <ul className="m-0 list-none p-0">
          {conversations.map((conversation) => {
            const title = historyTitle(conversation);
            const open = conversation.id === activeId;
            return (
              <li
                key={conversation.id}
                className={`group flex items-center rounded-md ${open ? "bg-primary/15" : "hover:bg-white/5"}`}
              >
                <button
                  type="button"
                  aria-current={open ? "true" : undefined}
                  onClick={() => onOpen(conversation.id)}
                  className={`min-w-0 flex-1 cursor-pointer truncate px-[0.5rem] py-[0.35rem] text-left text-[0.82rem] ${open ? "text-white" : "text-soft"}`}
                >
                  {title}
                </button>
                <IconButton
                  label="Apagar"
                  onClick={() => onDelete(conversation.id)}
                  className="mr-[0.25rem] h-[1.5rem] w-[1.5rem] opacity-0 group-hover:opacity-100 focus-visible:opacity-100"
                >
                  <TrashIcon size={13} />
                </IconButton>
              </li>
            );
          })}
        </ul>
      )}
      {hasMore && (
        <button
          type="button"
          disabled={isLoadingMore}
          onClick={onLoadMore}
          className="mt-[0.25rem] w-full cursor-pointer rounded-md py-[0.3rem] text-[0.8rem] text-primary-light hover:bg-white/5 disabled:cursor-default disabled:text-muted"
        >
          {isLoadingMore ? "Carregando…" : "Carregar mais"}
        </button>
      )}
    </nav>
  );
}
