import { useCallback, useEffect, useRef, useState } from "react";
import type {
  Conversation,
  ConversationMessage,
  TaskDraft,
} from "@/api/records/conversation-records";
import { newMessagePlaceholderId, newPlaceholderId } from "@/api/records/placeholder-id";
import { useServices } from "@/foundation/services/use-services";
import { useToast } from "@/foundation/toast/use-toast";
import { useUser } from "@/foundation/user/use-user";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import {
  afterMessage,
  appendConversations,
  createdActions,
  errorText,
  putFirst,
  temporaryTask,
  withMetadata,
} from "./conversation-state";

const PAGE_SIZE = 20;
export const SCHEDULING_FAILED =
  "Tarefas criadas, mas o agendamento falhou. Tente reagendar manualmente.";
export const APPROVAL_FAILED = "Não foi possível aprovar as tarefas.";

/**
 * The assistant's conversations for as long as the panel is mounted: the history page by page,
 * the open conversation, sending, and turning approved drafts into tasks.
 * `onChange` runs when the assistant changed the user's tasks or slots behind the store's back.
 */
export function useConversations(onChange: () => void) {
  const services = useServices();
  const api = services.conversations;
  const { showError } = useToast();
  const { user } = useUser();
  const store = useCalendarData();

  const [conversations, setConversations] = useState<Conversation[]>([]);
  const [activeId, setActiveIdState] = useState<string | null>(null);
  const [messages, setMessages] = useState<ConversationMessage[]>([]);
  const [previewMode, setPreviewModeState] = useState(true);
  const [isSending, setIsSending] = useState(false);
  const [isLoading, setIsLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [hasMoreConversations, setHasMore] = useState(false);
  const [isLoadingMore, setIsLoadingMore] = useState(false);

  // Operations read these at the moment they run; a render's copy may already be stale.
  const latest = useRef({ activeId, previewMode, sending: false, loadingMore: false, page: 1 });
  const live = useRef({ onChange, store, userId: user?.id ?? "", showError });
  useEffect(() => {
    live.current = { onChange, store, userId: user?.id ?? "", showError };
  });

  const setActiveId = useCallback((id: string | null) => {
    latest.current.activeId = id;
    setActiveIdState(id);
  }, []);
  const setPreviewMode = useCallback((on: boolean) => {
    latest.current.previewMode = on;
    setPreviewModeState(on);
  }, []);
  /** Applies a change to the messages only while `conversationId` is still the open one. */
  const changeMessagesOf = useCallback(
    (conversationId: string, change: (current: ConversationMessage[]) => ConversationMessage[]) => {
      if (latest.current.activeId === conversationId) setMessages(change);
    },
    [],
  );

  const firstLoadStarted = useRef(false);
  useEffect(() => {
    if (firstLoadStarted.current) return;
    firstLoadStarted.current = true;
    api.listConversations(1, PAGE_SIZE).then(
      (page) => {
        // A conversation started while this page was on its way is newer than all of it.
        setConversations((listed) => appendConversations(listed, page.items));
        setHasMore(page.hasMore);
        latest.current.page = 1;
      },
      (failure: unknown) => setError(errorText(failure, "Erro ao carregar conversas")),
    );
  }, [api]);

  const loadMoreConversations = useCallback(async () => {
    if (latest.current.loadingMore || !hasMoreConversations) return;
    latest.current.loadingMore = true;
    setIsLoadingMore(true);
    try {
      const next = latest.current.page + 1;
      const page = await api.listConversations(next, PAGE_SIZE);
      setConversations((listed) => appendConversations(listed, page.items));
      setHasMore(page.hasMore);
      latest.current.page = next;
    } catch (failure) {
      setError(errorText(failure, "Erro ao carregar mais conversas"));
    } finally {
      latest.current.loadingMore = false;
      setIsLoadingMore(false);
    }
  }, [api, hasMoreConversations]);

  const loadConversation = useCallback(
    async (id: string) => {
      setIsLoading(true);
      setError(null);
      try {
        const detail = await api.getConversation(id);
        setMessages(detail.messages);
        setActiveId(id);
      } catch (failure) {
        setError(errorText(failure, "Erro ao carregar conversa"));
      } finally {
        setIsLoading(false);
      }
    },
    [api, setActiveId],
  );

  const startNewConversation = useCallback(async () => {
    setError(null);
    try {
      const created = await api.createConversation();
      setConversations((listed) => putFirst(listed, created));
      setMessages([]);
      setActiveId(created.id);
    } catch (failure) {
      setError(errorText(failure, "Erro ao criar conversa"));
    }
  }, [api, setActiveId]);

  const deleteConversation = useCallback(
    async (id: string) => {
      try {
        await api.deleteConversation(id);
        setConversations((listed) => listed.filter((conversation) => conversation.id !== id));
        if (latest.current.activeId === id) {
          setMessages([]);
          setActiveId(null);
        }
      } catch (failure) {
        setError(errorText(failure, "Erro ao apagar conversa"));
      }
    },
    [api, setActiveId],
  );

  const sendMessage = useCallback(
    async (text: string) => {
      if (text.trim() === "" || latest.current.sending) return;
      latest.current.sending = true;
      setError(null);
      setIsSending(true);
      try {
        let conversationId = latest.current.activeId;
        if (conversationId === null) {
          try {
            const created = await api.createConversation();
            setConversations((listed) => putFirst(listed, created));
            setMessages([]);
            setActiveId(created.id);
            conversationId = created.id;
          } catch (failure) {
            setError(errorText(failure, "Erro ao criar conversa"));
            return;
          }
        }
        const placeholder: ConversationMessage = {
          id: newMessagePlaceholderId(),
          conversationId,
          role: "user",
          content: text,
          createdAt: new Date().toISOString(),
        };
        setMessages((current) => [...current, placeholder]);
        const withoutPlaceholder = (current: ConversationMessage[]) =>
          current.filter((message) => message.id !== placeholder.id);
        try {
          const result = await api.sendMessage(conversationId, text, latest.current.previewMode);
          changeMessagesOf(conversationId, (current) => [
            ...withoutPlaceholder(current),
            result.userMessage,
            result.assistantMessage,
          ]);
          const id = conversationId;
          setConversations((listed) => afterMessage(listed, id, text, new Date()));
          if ((result.assistantMessage.metadata?.actions?.length ?? 0) > 0) {
            live.current.onChange();
          }
        } catch (failure) {
          setError(errorText(failure, "Erro ao enviar mensagem"));
          setMessages(withoutPlaceholder);
        }
      } finally {
        latest.current.sending = false;
        setIsSending(false);
      }
    },
    [api, setActiveId, changeMessagesOf],
  );

  const approveDrafts = useCallback(
    async (sourceMessageId: string, drafts: TaskDraft[], startingDate?: string) => {
      const conversationId = latest.current.activeId;
      if (conversationId === null) return;
      setError(null);
      const { store: planner, userId } = live.current;
      const now = new Date();
      const temporary = drafts.map((draft) =>
        temporaryTask(draft, {
          id: newPlaceholderId(),
          userId,
          categories: planner.categories,
          now,
        }),
      );
      for (const task of temporary) planner.addTaskLocal(task);

      let createdIds: string[];
      let confirmation: ConversationMessage;
      try {
        const result = await api.commitDrafts(conversationId, sourceMessageId, drafts);
        createdIds = result.createdTaskIds;
        confirmation = result.message;
      } catch (failure) {
        for (const task of temporary) planner.removeTaskLocal(task.id);
        live.current.showError(APPROVAL_FAILED);
        void planner.refetchTasks();
        setError(errorText(failure, "Erro ao aprovar tarefas"));
        live.current.onChange();
        return;
      }

      // By position: a draft the backend did not create leaves its temporary task until the
      // next reload.
      createdIds.forEach((id, index) => {
        if (index < temporary.length) planner.replaceTaskId(temporary[index].id, id);
      });
      if (startingDate !== undefined && createdIds.length > 0) {
        try {
          await services.schedules.createDailySchedules(createdIds, undefined, false, startingDate);
        } catch (failure) {
          console.error("createDailySchedules failed after commitDrafts:", failure);
          setError(SCHEDULING_FAILED);
        }
        await Promise.all([planner.refetchTasks(), planner.refetchSchedulesWithoutTasks()]);
      }
      changeMessagesOf(conversationId, (current) => [
        ...withMetadata(current, sourceMessageId, () => ({
          actions: createdActions(createdIds, drafts),
        })),
        confirmation,
      ]);
    },
    [api, services.schedules, changeMessagesOf],
  );

  const discardDrafts = useCallback((messageId: string) => {
    setMessages((current) =>
      withMetadata(current, messageId, (metadata) => ({ ...metadata, drafts: [], actions: [] })),
    );
  }, []);

  return {
    conversations,
    activeId,
    messages,
    previewMode,
    isSending,
    isLoading,
    error,
    hasMoreConversations,
    isLoadingMore,
    setPreviewMode,
    loadConversation,
    startNewConversation,
    deleteConversation,
    sendMessage,
    approveDrafts,
    discardDrafts,
    loadMoreConversations,
  };
}

export type ConversationsState = ReturnType<typeof useConversations>;
