// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createAgentService } from "./agent-service";
import { createConversationService } from "./conversation-service";
import { createTaskService } from "./task-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("the assistant services against the real server", () => {
  it("holds a conversation whose drafts become tasks once committed", async () => {
    const session = await signedInSession(server().url);
    const conversations = createConversationService(session.client);
    const tasks = createTaskService(session.client, () => null);

    const conversation = await conversations.createConversation();
    expect(conversation.title).toBeNull();

    const answer = await conversations.sendMessage(
      conversation.id,
      "Preciso estudar para a prova de cálculo e ligar para o dentista",
      true,
    );
    expect(answer.userMessage).toMatchObject({ role: "user", conversationId: conversation.id });
    expect(answer.assistantMessage.role).toBe("assistant");
    const drafts = answer.assistantMessage.metadata?.drafts ?? [];
    expect(drafts.length).toBeGreaterThan(0);
    expect(await tasks.getTasks()).toEqual([]);

    const committed = await conversations.commitDrafts(
      conversation.id,
      answer.assistantMessage.id,
      drafts,
    );
    expect(committed.createdTaskIds).toHaveLength(drafts.length);
    expect((await tasks.getTasks()).map((task) => task.title).sort()).toEqual(
      drafts.map((draft) => draft.title).sort(),
    );

    const detail = await conversations.getConversation(conversation.id);
    expect(detail.messages.length).toBeGreaterThanOrEqual(3);
    expect((await conversations.listConversations()).items.map((c) => c.id)).toContain(
      conversation.id,
    );

    await conversations.deleteConversation(conversation.id);
    expect((await conversations.listConversations()).items).toEqual([]);
  });

  it("answers a single assistant call", async () => {
    const session = await signedInSession(server().url);

    const reply = await createAgentService(session.client).invokeAgent("Ler um livro amanhã");

    expect(typeof reply.message).toBe("string");
    expect(Array.isArray(reply.tasks)).toBe(true);
  });
});
