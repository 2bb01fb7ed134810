import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { wrapFailure } from "../client/error-styles";
import {
  CommitDraftsResult,
  Conversation,
  ConversationDetail,
  ConversationPage,
  SendMessageResult,
  type TaskDraft,
} from "../records/conversation-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

const conversationPath = (id: string) => `/agent/conversations/${segment(id)}`;

/** Conversations with the assistant. Failures become fixed sentences. */
export function createConversationService(client: ApiClient) {
  return {
    listConversations: (page = 1, limit = 20): Promise<ConversationPage> =>
      wrapFailure("Error listing conversations:", "Failed to list conversations", async () =>
        validate(
          ConversationPage,
          (await client.get("/agent/conversations", { query: { page, limit } })).data,
        ),
      ),

    createConversation: (): Promise<Conversation> =>
      wrapFailure("Error creating conversation:", "Failed to create conversation", async () =>
        validate(Conversation, (await client.post("/agent/conversations")).data),
      ),

    getConversation: (id: string): Promise<ConversationDetail> =>
      wrapFailure("Error fetching conversation:", "Failed to fetch conversation", async () =>
        validate(ConversationDetail, (await client.get(conversationPath(id))).data),
      ),

    deleteConversation: (id: string): Promise<void> =>
      wrapFailure("Error deleting conversation:", "Failed to delete conversation", async () => {
        await client.delete(conversationPath(id));
      }),

    /** In preview mode the assistant proposes drafts instead of acting. */
    sendMessage: (
      conversationId: string,
      content: string,
      previewMode: boolean,
    ): Promise<SendMessageResult> =>
      wrapFailure("Error sending message:", "Failed to send message", async () => {
        const path = `${conversationPath(conversationId)}/messages`;
        return validate(
          SendMessageResult,
          (await client.post(path, { content, previewMode })).data,
        );
      }),

    commitDrafts: (
      conversationId: string,
      sourceMessageId: string,
      drafts: TaskDraft[],
    ): Promise<CommitDraftsResult> =>
      wrapFailure("Error committing drafts:", "Failed to commit drafts", async () => {
        const path = `${conversationPath(conversationId)}/commit-drafts`;
        const reply = await client.post(path, { sourceMessageId, drafts });
        return validate(CommitDraftsResult, reply.data);
      }),
  };
}

export type ConversationService = ReturnType<typeof createConversationService>;

export const ConversationService: ConversationService = createConversationService(apiClient);
