// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { conversation, message } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { createConversationService, type ConversationService } from "./conversation-service";

let h: ClientHarness;
let service: ConversationService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createConversationService(h.client);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

const drafts = [
  { title: "Ler", group: "Estudo", type: "standard" as const, estimate: 30 },
  { title: "Ligar", group: "Casa", type: "quick" as const, estimate: null },
];
const page = { items: [conversation], page: 1, limit: 20, hasMore: false };
const answer = { userMessage: message("user"), assistantMessage: message("assistant", { drafts }) };

describe("ConversationService requests", () => {
  it.each<[string, RequestCase<ConversationService>]>([
    [
      "first page by default",
      {
        call: (s) => s.listConversations(),
        method: "GET",
        url: "/agent/conversations?page=1&limit=20",
        reply: { status: 200, body: page },
        result: page,
      },
    ],
    [
      "another page",
      {
        call: (s) => s.listConversations(3, 5),
        method: "GET",
        url: "/agent/conversations?page=3&limit=5",
        reply: { status: 200, body: { ...page, page: 3, limit: 5 } },
      },
    ],
    [
      "creating, with no body",
      {
        call: (s) => s.createConversation(),
        method: "POST",
        url: "/agent/conversations",
        body: undefined,
        reply: { status: 201, body: { ...conversation, extra: 1 } },
        result: conversation,
      },
    ],
    [
      "opening",
      {
        call: (s) => s.getConversation("c1"),
        method: "GET",
        url: "/agent/conversations/c1",
        reply: { status: 200, body: { ...conversation, messages: [message("user")] } },
        result: { ...conversation, messages: [message("user")] },
      },
    ],
    [
      "deleting",
      {
        call: (s) => s.deleteConversation("c/1"),
        method: "DELETE",
        url: "/agent/conversations/c%2F1",
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "acting at once",
      {
        call: (s) => s.sendMessage("c1", "Organize meu dia", false),
        method: "POST",
        url: "/agent/conversations/c1/messages",
        body: { content: "Organize meu dia", previewMode: false },
        reply: { status: 200, body: answer },
        result: answer,
      },
    ],
    [
      "committing drafts",
      {
        call: (s) => s.commitDrafts("c1", "m-assistant", drafts),
        method: "POST",
        url: "/agent/conversations/c1/commit-drafts",
        body: { sourceMessageId: "m-assistant", drafts },
        reply: {
          status: 200,
          body: { message: message("assistant"), createdTaskIds: ["t1", "t2"] },
        },
        result: { message: message("assistant"), createdTaskIds: ["t1", "t2"] },
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });
});

describe("ConversationService failures", () => {
  it.each<[string, (s: ConversationService) => Promise<unknown>, string, string]>([
    [
      "listConversations",
      (s) => s.listConversations(),
      "Error listing conversations:",
      "Failed to list conversations",
    ],
    [
      "createConversation",
      (s) => s.createConversation(),
      "Error creating conversation:",
      "Failed to create conversation",
    ],
    [
      "getConversation",
      (s) => s.getConversation("c1"),
      "Error fetching conversation:",
      "Failed to fetch conversation",
    ],
    [
      "deleteConversation",
      (s) => s.deleteConversation("c1"),
      "Error deleting conversation:",
      "Failed to delete conversation",
    ],
    [
      "sendMessage",
      (s) => s.sendMessage("c1", "oi", true),
      "Error sending message:",
      "Failed to send message",
    ],
    [
      "commitDrafts",
      (s) => s.commitDrafts("c1", "m1", []),
      "Error committing drafts:",
      "Failed to commit drafts",
    ],
  ])("%s logs %j and fails with %j", async (_name, call, logText, failText) => {
    await expect(call(service)).rejects.toEqual(new Error(failText));
    expect(console.error).toHaveBeenCalledWith(logText, expect.anything());
  });

  it("fails an answer that carries four suggested replies", async () => {
    h.stub.on("POST", "/agent/conversations/c1/messages", {
      status: 200,
      body: {
        ...answer,
        assistantMessage: message("assistant", { suggestedReplies: ["a", "b", "c", "d"] }),
      },
    });
    await expect(service.sendMessage("c1", "oi", true)).rejects.toEqual(
      new Error("Failed to send message"),
    );
  });
});
