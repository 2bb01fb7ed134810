import type {
  AgentAction,
  Conversation,
  ConversationMessage,
  TaskDraft,
} from "@/api/records/conversation-records";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import { messageForPeople } from "@/api/client/error-styles";
import { createdEstimate, titleFromMessage } from "./assistant-labels";

/** The failure's own text when it was written for people; else the panel's Portuguese sentence. */
export const errorText = (error: unknown, fallback: string): string =>
  messageForPeople(error, fallback);

/** A page of the history: conversations already listed keep their place, the page adds the rest. */
export function appendConversations(
  listed: readonly Conversation[],
  page: readonly Conversation[],
): Conversation[] {
  const known = new Set(listed.map((conversation) => conversation.id));
  return [...listed, ...page.filter((conversation) => !known.has(conversation.id))];
}

export const putFirst = (listed: readonly Conversation[], first: Conversation): Conversation[] => [
  first,
  ...listed.filter((conversation) => conversation.id !== first.id),
];

/**
 * After a message the conversation is the most recent one; an untitled one is named by the
 * message, as the backend will name it.
 */
export function afterMessage(
  listed: readonly Conversation[],
  id: string,
  text: string,
  now: Date,
): Conversation[] {
  const current = listed.find((conversation) => conversation.id === id);
  if (!current) return [...listed];
  return putFirst(listed, {
    ...current,
    title: current.title ?? titleFromMessage(text),
    updatedAt: now.toISOString(),
  });
}

export interface TemporaryTaskContext {
  id: string;
  userId: string;
  categories: readonly Category[];
  now: Date;
}

/** The task a draft becomes, shown at once while the backend creates the real one. */
export function temporaryTask(draft: TaskDraft, context: TemporaryTaskContext): Task {
  const now = context.now.toISOString();
  return {
    id: context.id,
    userId: context.userId,
    title: draft.title,
    group: draft.group,
    categoryId: context.categories.find((category) => category.name === draft.group)?.id ?? null,
    type: draft.type,
    estimate: createdEstimate(draft),
    status: "ToDo",
    comment: null,
    conclusionDate: null,
    createdAt: now,
    updatedAt: now,
    schedule: null,
  };
}

/** What an approval did, one line per created task, titled by the draft at the same position. */
export const createdActions = (
  ids: readonly string[],
  drafts: readonly TaskDraft[],
): AgentAction[] =>
  ids.map((id, index) => ({ kind: "task_created", id, title: drafts[index]?.title ?? "" }));

/** Replaces the metadata of one message, leaving the others as they are. */
export const withMetadata = (
  messages: readonly ConversationMessage[],
  id: string,
  metadata: (current: ConversationMessage["metadata"]) => ConversationMessage["metadata"],
): ConversationMessage[] =>
  messages.map((message) =>
    message.id === id ? { ...message, metadata: metadata(message.metadata) } : message,
  );

/** The drafts a message still offers: those of a proposal nobody has acted on. */
export function pendingDrafts(message: ConversationMessage): TaskDraft[] {
  const metadata = message.metadata;
  if (message.role !== "assistant" || !metadata?.drafts?.length) return [];
  return metadata.actions?.length ? [] : metadata.drafts;
}
