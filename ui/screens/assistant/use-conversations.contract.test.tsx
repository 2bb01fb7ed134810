import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { isPlaceholderId } from "@/api/records/placeholder-id";
import { createConversationService } from "@/api/services/conversation-service";
import { createTaskService } from "@/api/services/task-service";
import { deferred } from "@/test/client-harness";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import type { Services } from "@/foundation/services/services";
import { assistantProviders, assistantServicesFor } from "./assistant-test-kit";
import { useConversations } from "./use-conversations";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const THREE_TASKS = "preciso comprar pão, ligar pro João e revisar o relatório 1h amanhã";

async function session() {
  const signedIn = await signedInSession(server().url);
  return {
    ...signedIn,
    conversations: createConversationService(signedIn.client),
    tasks: createTaskService(signedIn.client, () => null),
  };
}

type Session = Awaited<ReturnType<typeof session>>;

function renderConversations(signedIn: Session, services?: Services) {
  const onChange = vi.fn();
  const rendered = renderHook(
    () => ({ chat: useConversations(onChange), planner: useCalendarData() }),
    { wrapper: assistantProviders(signedIn.client, signedIn.user, services) },
  );
  return { ...rendered, onChange, chat: () => rendered.result.current.chat };
}

/** Sends in preview mode and answers the assistant's proposal. */
async function proposal(view: ReturnType<typeof renderConversations>, text: string) {
  await act(() => view.chat().sendMessage(text));
  const answer = view.chat().messages.at(-1)!;
  expect(answer.role).toBe("assistant");
  return { answer, drafts: answer.metadata?.drafts ?? [] };
}

describe("the conversation history", () => {
  it("lists the first page once the panel appears, newest first", async () => {
    const signedIn = await session();
    const older = await signedIn.conversations.createConversation();
    const newer = await signedIn.conversations.createConversation();

    const view = renderConversations(signedIn);

    await waitFor(() =>
      expect(view.chat().conversations.map((c) => c.id)).toEqual([newer.id, older.id]),
    );
    expect(view.chat().hasMoreConversations).toBe(false);
    expect(view.chat().error).toBeNull();
  });

  it("loads a further page and shows a conversation that slid onto it only once", async () => {
    const signedIn = await session();
    const made = [];
    for (let i = 0; i < 21; i++) made.push(await signedIn.conversations.createConversation());
    const view = renderConversations(signedIn);
    await waitFor(() => expect(view.chat().conversations).toHaveLength(20));
    expect(view.chat().hasMoreConversations).toBe(true);

    // A conversation made elsewhere pushes the last of page 1 onto page 2.
    await signedIn.conversations.createConversation();
    await act(() => view.chat().loadMoreConversations());

    const ids = view.chat().conversations.map((c) => c.id);
    expect(ids).toEqual(made.map((c) => c.id).reverse());
    expect(view.chat().hasMoreConversations).toBe(false);
    expect(view.chat().isLoadingMore).toBe(false);
  });

  it("keeps a conversation started before the first page arrived", async () => {
    const signedIn = await session();
    const older = await signedIn.conversations.createConversation();
    const real = assistantServicesFor(signedIn.client);
    const listed = deferred();
    const firstPage = deferred();
    const services: Services = {
      ...real,
      conversations: {
        ...real.conversations,
        // The server answered before the person started another, but the answer arrives after.
        listConversations: async (page, size) => {
          const answer = await real.conversations.listConversations(page, size);
          listed.resolve();
          await firstPage.promise;
          return answer;
        },
      },
    };
    const view = renderConversations(signedIn, services);
    await listed.promise;

    await act(() => view.chat().startNewConversation());
    const started = view.chat().activeId!;
    firstPage.resolve();

    await waitFor(() =>
      expect(view.chat().conversations.map((c) => c.id)).toEqual([started, older.id]),
    );
  });
});

describe("opening, starting and deleting", () => {
  it("opens a conversation with its messages", async () => {
    const signedIn = await session();
    const stored = await signedIn.conversations.createConversation();
    await signedIn.conversations.sendMessage(stored.id, "ler um livro", true);
    const view = renderConversations(signedIn);

    await act(() => view.chat().loadConversation(stored.id));

    expect(view.chat().activeId).toBe(stored.id);
    expect(view.chat().messages.map((m) => [m.role, m.content.length > 0])).toEqual([
      ["user", true],
      ["assistant", true],
    ]);
    expect(view.chat().messages[0].content).toBe("ler um livro");
    expect(view.chat().isLoading).toBe(false);
  });

  it("keeps the open conversation when another cannot be opened", async () => {
    const signedIn = await session();
    const stored = await signedIn.conversations.createConversation();
    await signedIn.conversations.sendMessage(stored.id, "ler um livro", true);
    const view = renderConversations(signedIn);
    await act(() => view.chat().loadConversation(stored.id));
    const gone = await signedIn.conversations.createConversation();
    await signedIn.conversations.deleteConversation(gone.id);

    await act(() => view.chat().loadConversation(gone.id));

    expect(view.chat().error).toBe("Erro ao carregar conversa");
    expect(view.chat().activeId).toBe(stored.id);
    expect(view.chat().messages).toHaveLength(2);
  });

  it("starts a new conversation at the top of the list with no messages", async () => {
    const signedIn = await session();
    const stored = await signedIn.conversations.createConversation();
    await signedIn.conversations.sendMessage(stored.id, "ler um livro", true);
    const view = renderConversations(signedIn);
    // The first page, asked for on mount, is in: it cannot land over the new conversation.
    await waitFor(() => expect(view.chat().conversations).toHaveLength(1));
    await act(() => view.chat().loadConversation(stored.id));

    await act(() => view.chat().startNewConversation());

    const [first, second] = view.chat().conversations;
    expect(first.id).toBe(view.chat().activeId);
    expect(first.title).toBeNull();
    expect(second.id).toBe(stored.id);
    expect(view.chat().messages).toEqual([]);
  });

  it("deleting the open conversation empties the messages and leaves none open", async () => {
    const signedIn = await session();
    const kept = await signedIn.conversations.createConversation();
    const open = await signedIn.conversations.createConversation();
    await signedIn.conversations.sendMessage(open.id, "ler um livro", true);
    const view = renderConversations(signedIn);
    // The first page, asked for on mount, is in: it cannot bring the deleted one back.
    await waitFor(() => expect(view.chat().conversations).toHaveLength(2));
    await act(() => view.chat().loadConversation(open.id));

    await act(() => view.chat().deleteConversation(open.id));

    expect(view.chat().activeId).toBeNull();
    expect(view.chat().messages).toEqual([]);
    expect(view.chat().conversations.map((c) => c.id)).toEqual([kept.id]);
    expect((await signedIn.conversations.listConversations()).items.map((c) => c.id)).toEqual([
      kept.id,
    ]);
  });
});

describe("sending", () => {
  it("creates the conversation for a first message and names it by the first 60 characters", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);
    const text = "organizar a semana: " + "revisar o relatório trimestral com calma ".repeat(2);

    await act(() => view.chat().sendMessage(text));

    const [listed] = view.chat().conversations;
    expect(listed.id).toBe(view.chat().activeId);
    expect(listed.title).toBe(text.slice(0, 60));
    expect(listed.title).toHaveLength(60);
    expect(view.chat().messages.map((m) => m.role)).toEqual(["user", "assistant"]);
    expect(view.chat().messages[0].content).toBe(text);
    expect(view.chat().messages.some((m) => isPlaceholderId(m.id))).toBe(false);
    const detail = await signedIn.conversations.getConversation(listed.id);
    expect(detail.messages.map((m) => m.id)).toEqual(view.chat().messages.map((m) => m.id));
  });

  it("ignores a blank message", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);

    await act(() => view.chat().sendMessage("   \n "));

    expect(view.chat().activeId).toBeNull();
    expect((await signedIn.conversations.listConversations()).items).toEqual([]);
  });

  it("shows the message at once and takes it back when the send fails", async () => {
    const signedIn = await session();
    const real = assistantServicesFor(signedIn.client);
    const gate = deferred();
    const services: Services = {
      ...real,
      conversations: {
        ...real.conversations,
        // Held until the test looked, and meanwhile deleted elsewhere: the backend answers 404.
        sendMessage: async (id, content, preview) => {
          await gate.promise;
          await real.conversations.deleteConversation(id);
          return real.conversations.sendMessage(id, content, preview);
        },
      },
    };
    const view = renderConversations(signedIn, services);

    let sent!: Promise<void>;
    act(() => {
      sent = view.chat().sendMessage("ligar pro dentista");
    });
    await waitFor(() => expect(view.chat().messages).toHaveLength(1));
    expect(view.chat().messages[0]).toMatchObject({ role: "user", content: "ligar pro dentista" });
    expect(view.chat().messages[0].id).toMatch(/^temp-\d+$/);
    expect(view.chat().isSending).toBe(true);

    gate.resolve();
    await act(() => sent);

    expect(view.chat().messages).toEqual([]);
    expect(view.chat().error).toBe("Erro ao enviar mensagem");
    expect(view.chat().isSending).toBe(false);
  });

  it("refreshes the planner when the assistant acted directly", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);
    act(() => view.chat().setPreviewMode(false));

    await act(() => view.chat().sendMessage("comprar pão"));

    const actions = view.chat().messages.at(-1)?.metadata?.actions ?? [];
    expect(actions.map((a) => a.kind)).toContain("task_created");
    expect(view.onChange).toHaveBeenCalledTimes(1);
    expect((await signedIn.tasks.getTasks()).map((t) => t.title)).toEqual(
      actions.filter((a) => a.kind === "task_created").map((a) => a.title),
    );
  });
});

describe("approving drafts", () => {
  it("maps the created ids onto the temporary tasks by position when one draft is refused", async () => {
    const signedIn = await session();
    const real = assistantServicesFor(signedIn.client);
    const services: Services = {
      ...real,
      // The backend creates the first two drafts only.
      conversations: {
        ...real.conversations,
        commitDrafts: (id, source, drafts) =>
          real.conversations.commitDrafts(id, source, drafts.slice(0, 2)),
      },
    };
    const view = renderConversations(signedIn, services);
    const { answer, drafts } = await proposal(view, THREE_TASKS);
    expect(drafts).toHaveLength(3);

    await act(() => view.chat().approveDrafts(answer.id, drafts));

    const created = await signedIn.tasks.getTasks();
    expect(created).toHaveLength(2);
    const local = view.result.current.planner.tasks;
    for (const [index, draft] of drafts.slice(0, 2).entries()) {
      const onServer = created.find((task) => task.title === draft.title)!;
      expect(local.find((task) => task.id === onServer.id)).toMatchObject({
        title: draft.title,
        group: draft.group,
        status: "ToDo",
      });
      expect(
        view.chat().messages.find((m) => m.id === answer.id)?.metadata?.actions?.[index],
      ).toEqual({
        kind: "task_created",
        id: onServer.id,
        title: draft.title,
      });
    }
    const left = local.filter((task) => isPlaceholderId(task.id));
    expect(left.map((task) => task.title)).toEqual([drafts[2].title]);
    expect(view.chat().messages.at(-1)?.content).toMatch(/Criei 2 tarefas/);
    expect(view.chat().error).toBeNull();
  });

  it("plans the created tasks from the chosen day and reloads the planner", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);
    const { answer, drafts } = await proposal(view, "comprar pão e ligar pro João");
    const tomorrow = new Date();
    tomorrow.setHours(0, 0, 0, 0);
    tomorrow.setDate(tomorrow.getDate() + 1);

    await act(() => view.chat().approveDrafts(answer.id, drafts, tomorrow.toISOString()));

    const local = view.result.current.planner.tasks;
    expect(local.map((task) => task.title).sort()).toEqual(drafts.map((d) => d.title).sort());
    for (const task of local) {
      expect(isPlaceholderId(task.id)).toBe(false);
      expect(new Date(task.schedule!.startDate).getTime()).toBeGreaterThanOrEqual(
        tomorrow.getTime(),
      );
    }
    expect(view.chat().error).toBeNull();
  });

  it("takes the temporary tasks back and says so when the approval fails", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);
    const { answer, drafts } = await proposal(view, "comprar pão e ligar pro João");
    await signedIn.conversations.deleteConversation(view.chat().activeId!);

    await act(() => view.chat().approveDrafts(answer.id, drafts));

    expect(view.result.current.planner.tasks).toEqual([]);
    expect(view.chat().error).toBe("Erro ao aprovar tarefas");
    expect(view.onChange).toHaveBeenCalledTimes(1);
    expect(await screen.findByText("Não foi possível aprovar as tarefas.")).toBeInTheDocument();
    expect(view.chat().messages.find((m) => m.id === answer.id)?.metadata?.drafts).toEqual(drafts);
  });

  it("keeps the tasks and reports when planning them fails", async () => {
    const signedIn = await session();
    const real = assistantServicesFor(signedIn.client);
    const services: Services = {
      ...real,
      schedules: {
        ...real.schedules,
        createDailySchedules: async () => {
          throw new Error("Failed to create daily schedules");
        },
      },
    };
    const view = renderConversations(signedIn, services);
    const { answer, drafts } = await proposal(view, "comprar pão");

    await act(() => view.chat().approveDrafts(answer.id, drafts, new Date().toISOString()));

    expect(view.chat().error).toBe(
      "Tarefas criadas, mas o agendamento falhou. Tente reagendar manualmente.",
    );
    expect((await signedIn.tasks.getTasks()).map((t) => t.title)).toEqual([drafts[0].title]);
    expect(view.result.current.planner.tasks.map((t) => t.schedule)).toEqual([null]);
  });

  it("discards drafts locally only", async () => {
    const signedIn = await session();
    const view = renderConversations(signedIn);
    const { answer } = await proposal(view, "comprar pão");

    act(() => view.chat().discardDrafts(answer.id));

    expect(view.chat().messages.at(-1)?.metadata).toMatchObject({ drafts: [], actions: [] });
    const stored = await signedIn.conversations.getConversation(view.chat().activeId!);
    expect(stored.messages.at(-1)?.metadata?.drafts?.length).toBeGreaterThan(0);
  });
});
