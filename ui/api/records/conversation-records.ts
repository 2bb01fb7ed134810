import { z } from "zod/mini";
import { TaskType } from "./task-records";
import { timestamp } from "./rules";

export const Conversation = z.object({
  id: z.string(),
  userId: z.string(),
  /** Null until the backend names the conversation. */
  title: z.nullable(z.string()),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Conversation = z.infer<typeof Conversation>;

/** A task the assistant proposes, awaiting the user's approval. */
export const TaskDraft = z.object({
  title: z.string(),
  group: z.string(),
  type: TaskType,
  estimate: z.nullish(z.number()),
});
export type TaskDraft = z.infer<typeof TaskDraft>;

/** A change the assistant has already made. */
export const AgentAction = z.object({
  kind: z.enum([
    "task_created",
    "task_updated",
    "task_deleted",
    "schedule_created",
    "schedule_updated",
    "schedule_deleted",
  ]),
  id: z.optional(z.string()),
  title: z.optional(z.string()),
});
export type AgentAction = z.infer<typeof AgentAction>;

export const MessageMetadata = z.object({
  drafts: z.optional(z.array(TaskDraft)),
  actions: z.optional(z.array(AgentAction)),
  suggestedReplies: z.optional(z.array(z.string()).check(z.maxLength(3))),
});
export type MessageMetadata = z.infer<typeof MessageMetadata>;

export const ConversationMessage = z.object({
  id: z.string(),
  conversationId: z.string(),
  role: z.enum(["user", "assistant"]),
  content: z.string(),
  metadata: z.nullish(MessageMetadata),
  createdAt: timestamp,
});
export type ConversationMessage = z.infer<typeof ConversationMessage>;

export const ConversationDetail = z.extend(Conversation, {
  messages: z.array(ConversationMessage),
});
export type ConversationDetail = z.infer<typeof ConversationDetail>;

export const ConversationPage = z.object({
  items: z.array(Conversation),
  /** Counted from 1. */
  page: z.number(),
  limit: z.number(),
  hasMore: z.boolean(),
});
export type ConversationPage = z.infer<typeof ConversationPage>;

export const SendMessageResult = z.object({
  userMessage: ConversationMessage,
  assistantMessage: ConversationMessage,
});
export type SendMessageResult = z.infer<typeof SendMessageResult>;

export const CommitDraftsResult = z.object({
  /** The assistant's confirmation. */
  message: ConversationMessage,
  /** One per committed draft, in draft order. */
  createdTaskIds: z.array(z.string()),
});
export type CommitDraftsResult = z.infer<typeof CommitDraftsResult>;
