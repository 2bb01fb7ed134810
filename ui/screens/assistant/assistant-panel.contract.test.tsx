import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createConversationService } from "@/api/services/conversation-service";
import { createTaskService } from "@/api/services/task-service";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { AssistantPanel, type AssistantPanelProps } from "./assistant-panel";
import { assistantProviders } from "./assistant-test-kit";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

/**
 * The panel, open, for a fresh user on the real server; `seed` prepares the account before the
 * panel appears (it loads the history once, when it appears).
 */
async function openPanel(
  props: Partial<AssistantPanelProps> = {},
  seed: (services: {
    conversations: ReturnType<typeof createConversationService>;
    tasks: ReturnType<typeof createTaskService>;
  }) => Promise<void> = async () => {},
) {
  const session = await signedInSession(server().url);
  const conversations = createConversationService(session.client);
  const tasks = createTaskService(session.client, () => null);
  await seed({ conversations, tasks });
  const onClose = vi.fn();
  const onChange = vi.fn();
  const all = { open: true, onClose, onChange, ...props };
  const Providers = assistantProviders(session.client, session.user);
  const view = render(<AssistantPanel {...all} />, { wrapper: Providers });
  return {
    ...view,
    user: userEvent.setup(),
    conversations,
    tasks,
    onClose,
    onChange,
    rerenderWith: (changes: Partial<AssistantPanelProps>) =>
      view.rerender(<AssistantPanel {...all} {...changes} />),
  };
}

type Panel = Awaited<ReturnType<typeof openPanel>>;

const field = () => screen.getByRole("textbox", { name: "Mensagem para o Nivo" });
const header = () => screen.getByRole("heading", { level: 2 });
const proposal = () => screen.findByRole("list", { name: "Tarefas propostas" });
const card = (title: string) =>
  within(screen.getByRole("list", { name: "Tarefas propostas" })).getByRole("listitem", {
    name: title,
  });

/** Writes a message, presses Enter and waits for the assistant's answer to show. */
async function send(panel: Panel, text: string) {
  const before = document.querySelectorAll("[data-message-role=assistant]").length;
  await panel.user.type(field(), text);
  await panel.user.keyboard("{Enter}");
  await waitFor(() =>
    expect(document.querySelectorAll("[data-message-role=assistant]").length).toBe(before + 1),
  );
}

describe("writing to Nivo", () => {
  it("sends with Enter, breaks the line with Shift+Enter and ignores a blank message", async () => {
    const panel = await openPanel();
    expect(screen.getByText("Vamos nos organizar")).toBeInTheDocument();
    expect(screen.getByText("Comece me falando seus afazeres")).toBeInTheDocument();
    expect(header()).toHaveTextContent("Nova conversa");
    const sendButton = screen.getByRole("button", { name: "Enviar (Enter)" });

    await panel.user.type(field(), "   ");
    expect(sendButton).toBeDisabled();
    await panel.user.keyboard("{Enter}");
    await panel.user.clear(field());
    await panel.user.type(field(), "comprar pão{Shift>}{Enter}{/Shift}ligar pro João");
    expect(field()).toHaveValue("comprar pão\nligar pro João");
    expect((await panel.conversations.listConversations()).items).toEqual([]);

    await panel.user.keyboard("{Enter}");

    await proposal();
    expect(field()).toHaveValue("");
    const mine = document.querySelector("[data-message-role=user]");
    expect(mine?.textContent).toBe("comprar pão\nligar pro João");
    expect(header()).toHaveTextContent("comprar pão ligar pro João");
    expect((await panel.conversations.listConversations()).items).toHaveLength(1);
  });

  it("acts directly with the preview switched off and tells the planner", async () => {
    const panel = await openPanel();
    const preview = screen.getByRole("switch", { name: "Prévia" });
    expect(preview).toHaveAttribute("title", "Modo Prévia: aprovar antes de criar");

    await panel.user.click(preview);
    expect(preview).toHaveAttribute("aria-checked", "false");
    expect(preview).toHaveAttribute("title", "Modo Direto: cria imediatamente");
    await send(panel, "comprar pão");

    expect(await screen.findByText("Criou: Comprar pão")).toBeInTheDocument();
    expect(screen.queryByRole("list", { name: "Tarefas propostas" })).toBeNull();
    expect(panel.onChange).toHaveBeenCalledTimes(1);
    expect((await panel.tasks.getTasks()).map((task) => task.title)).toEqual(["Comprar pão"]);
  });

  it("sends a suggested reply, or one typed after Outro", async () => {
    const panel = await openPanel();
    await send(panel, "oi");
    const suggestion = screen.getByTitle("Responder: O que tenho hoje?");

    await panel.user.click(suggestion);
    await waitFor(() =>
      expect(document.querySelectorAll("[data-message-role=user]")).toHaveLength(2),
    );
    expect(document.querySelectorAll("[data-message-role=user]")[1]).toHaveTextContent(
      "O que tenho hoje?",
    );
    await waitFor(() => expect(screen.getByTitle("Digitar outra resposta")).toBeInTheDocument());

    await panel.user.click(screen.getByTitle("Digitar outra resposta"));
    const other = await screen.findByPlaceholderText("Digite sua resposta…");
    expect(other).toHaveFocus();
    await panel.user.type(other, "nada{Escape}");
    expect(screen.queryByPlaceholderText("Digite sua resposta…")).toBeNull();
    await panel.user.click(screen.getByTitle("Digitar outra resposta"));
    await panel.user.type(
      await screen.findByPlaceholderText("Digite sua resposta…"),
      "  obrigado  {Enter}",
    );
    await waitFor(() =>
      expect(document.querySelectorAll("[data-message-role=user]")).toHaveLength(3),
    );
    expect(document.querySelectorAll("[data-message-role=user]")[2].textContent).toBe("obrigado");
  });

  it("says in Portuguese that a message could not be sent", async () => {
    const panel = await openPanel();
    await send(panel, "ler um livro");
    const [open] = (await panel.conversations.listConversations()).items;
    await panel.conversations.deleteConversation(open.id);

    await panel.user.type(field(), "ligar pro dentista{Enter}");

    expect(await screen.findByRole("alert")).toHaveTextContent("Erro ao enviar mensagem");
    expect(screen.queryByText("ligar pro dentista")).toBeNull();
  });
});

describe("the drafts", () => {
  it("are edited card by card and created as edited, a standard one without an estimate", async () => {
    const panel = await openPanel();
    await panel.tasks.createTasks([
      { title: "Lavar roupa", group: "Casa", type: "quick", estimate: 5, status: "ToDo" },
    ]);
    await send(panel, "comprar pão, ligar pro João e revisar o relatório 1h");
    await proposal();
    expect(within(card("Comprar pão")).getByTitle("Estimativa de duração")).toHaveTextContent(
      "30min",
    );
    expect(
      within(card("Revisar o relatório")).getByTitle("Estimativa de duração"),
    ).toHaveTextContent("1h");

    // Ligar pro João: renamed, moved to an existing category, made quick (5min).
    const joao = card("Ligar pro João");
    await panel.user.clear(within(joao).getByRole("textbox", { name: "Título da tarefa" }));
    await panel.user.paste("Ligar pra Ana");
    const ana = card("Ligar pra Ana");
    await panel.user.click(within(ana).getByTitle("Alterar categoria"));
    const names = screen.getByRole("menu", { name: "Categoria" });
    await waitFor(() =>
      expect(
        within(names)
          .getAllByRole("menuitemradio")
          .map((item) => item.textContent),
      ).toEqual(["Geral", "Casa"]),
    );
    await panel.user.click(within(names).getByRole("menuitemradio", { name: "Casa" }));
    expect(within(ana).getByTitle("Alterar categoria")).toHaveTextContent("Casa");
    await panel.user.click(within(ana).getByTitle("Alternar tipo"));
    expect(within(ana).getByTitle("Alternar tipo")).toHaveTextContent("Rápida");
    expect(within(ana).getByTitle("Estimativa de duração")).toHaveTextContent("5min");

    // Revisar o relatório: a category typed in, then 45 minutes.
    const report = card("Revisar o relatório");
    await panel.user.click(within(report).getByTitle("Alterar categoria"));
    await panel.user.click(screen.getByRole("menuitem", { name: "Editar / criar categoria" }));
    const typed = within(report).getByRole("textbox", { name: "Nome da categoria" });
    expect(typed).toHaveFocus();
    expect(typed).toHaveValue("Trabalho");
    await panel.user.clear(typed);
    await panel.user.paste("  Escritório ");
    await panel.user.keyboard("{Enter}");
    expect(within(report).getByTitle("Alterar categoria")).toHaveTextContent("Escritório");
    await panel.user.click(within(report).getByTitle("Alterar categoria"));
    await panel.user.click(screen.getByRole("menuitem", { name: "Editar / criar categoria" }));
    await panel.user.type(
      within(report).getByRole("textbox", { name: "Nome da categoria" }),
      "x{Escape}",
    );
    expect(within(report).getByTitle("Alterar categoria")).toHaveTextContent("Escritório");
    await panel.user.click(within(report).getByTitle("Estimativa de duração"));
    const option45 = screen.getByRole("menuitemradio", { name: "45min" });
    expect(option45).toHaveAttribute("data-onboarding-id", "estimate-option-45");
    await panel.user.click(option45);
    expect(within(report).getByTitle("Estimativa de duração")).toHaveTextContent("45min");

    await panel.user.click(screen.getByRole("button", { name: "Criar" }));

    // The proposal reports what it created, and so does the confirmation below it.
    expect(await screen.findAllByText("Criou: Ligar pra Ana")).toHaveLength(2);
    const created = Object.fromEntries(
      (await panel.tasks.getTasks()).map((task) => [
        task.title,
        [task.group, task.type, task.estimate ?? null],
      ]),
    );
    expect(created).toEqual({
      "Lavar roupa": ["Casa", "quick", 5],
      "Comprar pão": ["Pessoal", "standard", null],
      "Ligar pra Ana": ["Casa", "quick", null],
      "Revisar o relatório": ["Escritório", "standard", 45],
    });
    expect(screen.queryByRole("list", { name: "Tarefas propostas" })).toBeNull();
  });

  it("removed one by one leave a note instead of the cards", async () => {
    const panel = await openPanel();
    await send(panel, "comprar pão e ligar pro João");
    await proposal();

    for (const title of ["Comprar pão", "Ligar pro João"]) {
      await panel.user.click(within(card(title)).getByRole("button", { name: "Remover" }));
    }

    expect(screen.getByText("Todas as tarefas foram removidas.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Criar" })).toBeNull();
  });

  it("are discarded without a request", async () => {
    const panel = await openPanel();
    await send(panel, "comprar pão");
    await proposal();

    await panel.user.click(screen.getByRole("button", { name: "Descartar" }));

    expect(screen.queryByRole("list", { name: "Tarefas propostas" })).toBeNull();
    expect(await panel.tasks.getTasks()).toEqual([]);
  });

  it("are planned from a typed date", async () => {
    const panel = await openPanel();
    await send(panel, "comprar pão");
    await proposal();
    const day = new Date();
    day.setDate(day.getDate() + 3);
    const text = [day.getFullYear(), day.getMonth() + 1, day.getDate()]
      .map((part) => String(part).padStart(2, "0"))
      .join("-");

    await panel.user.click(screen.getByRole("button", { name: "Agendar" }));
    const menu = screen.getByRole("menu", { name: "A partir de" });
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((item) => item.textContent),
    ).toEqual([
      expect.stringMatching(/^Hoje, \d{2} de [a-zç]+$/),
      expect.stringMatching(/^Amanhã, \d{2} de [a-zç]+$/),
      expect.stringMatching(/^Próxima segunda, \d{2} de [a-zç]+$/),
      "Outra data…",
    ]);
    expect(within(menu).getAllByRole("menuitem")[0]).toHaveAttribute(
      "data-onboarding-id",
      "schedule-option-today",
    );
    await panel.user.click(within(menu).getByRole("menuitem", { name: "Outra data…" }));
    const ok = within(menu).getByRole("button", { name: "Ok" });
    expect(ok).toBeDisabled();
    const date = within(menu).getByLabelText("Outra data");
    expect(date).toHaveFocus();
    await panel.user.type(date, text);
    await panel.user.click(ok);

    // The proposal reports what it created, and so does the confirmation below it.
    expect(await screen.findAllByText("Criou: Comprar pão")).toHaveLength(2);
    await waitFor(async () => {
      const [task] = await panel.tasks.getTasksWithSchedules();
      expect(new Date(task.schedule!.startDate).toDateString()).toBe(day.toDateString());
    });
  });

  it("are planned from today only when restricted to it", async () => {
    const panel = await openPanel({ restrictToToday: true });
    await send(panel, "comprar pão");
    await proposal();

    await panel.user.click(screen.getByRole("button", { name: "Agendar" }));

    const menu = screen.getByRole("menu", { name: "A partir de" });
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((item) => item.textContent),
    ).toEqual([expect.stringMatching(/^Hoje, /)]);
  });
});

describe("the history", () => {
  it("says when there is no conversation yet", async () => {
    const panel = await openPanel();

    await panel.user.click(screen.getByRole("button", { name: "Histórico de conversas" }));

    expect(screen.getByRole("button", { name: "Histórico de conversas" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    expect(screen.getByText("Nenhuma conversa ainda.")).toBeInTheDocument();
  });

  it("loads a further page, opens a conversation and deletes the open one", async () => {
    const panel = await openPanel({}, async ({ conversations }) => {
      const park = await conversations.createConversation();
      await conversations.sendMessage(park.id, "correr no parque", true);
      for (let i = 0; i < 20; i++) await conversations.createConversation();
    });
    const [park] = (await panel.conversations.listConversations(2, 20)).items;
    const list = () => screen.getByRole("navigation", { name: "Histórico de conversas" });
    const rows = () => within(list()).getAllByRole("listitem");

    await panel.user.click(screen.getByRole("button", { name: "Histórico de conversas" }));
    await waitFor(() => expect(rows()).toHaveLength(20));
    expect(within(rows()[0]).getByRole("button", { name: "Sem título" })).toBeInTheDocument();
    await panel.user.click(within(list()).getByRole("button", { name: "Carregar mais" }));
    await waitFor(() => expect(rows()).toHaveLength(21));
    expect(within(list()).queryByRole("button", { name: "Carregar mais" })).toBeNull();

    await panel.user.click(within(list()).getByRole("button", { name: park.title! }));
    expect(screen.queryByRole("navigation", { name: "Histórico de conversas" })).toBeNull();
    expect(await screen.findByText("correr no parque")).toBeInTheDocument();
    expect(header()).toHaveTextContent(park.title!);

    await panel.user.click(screen.getByRole("button", { name: "Histórico de conversas" }));
    const row = within(list()).getByRole("button", { name: park.title! }).closest("li")!;
    expect(within(row).getByRole("button", { name: "Apagar" })).toHaveAttribute("title", "Apagar");
    await panel.user.click(within(row).getByRole("button", { name: "Apagar" }));

    await waitFor(() => expect(rows()).toHaveLength(20));
    expect(header()).toHaveTextContent("Nova conversa");
    expect(screen.getByText("Vamos nos organizar")).toBeInTheDocument();
    expect((await panel.conversations.listConversations(2, 20)).items).toEqual([]);
  });
});

describe("the panel in the planner", () => {
  it("shows nothing while closed and asks to close from its header", async () => {
    const panel = await openPanel();
    await panel.user.click(
      screen.getByRole("button", { name: "Fechar (calendário volta a ocupar 100%)" }),
    );
    expect(panel.onClose).toHaveBeenCalledTimes(1);

    panel.rerenderWith({ open: false });

    expect(screen.queryByRole("region", { name: "Assistente" })).toBeNull();
  });

  it("focuses the field shortly after opening", async () => {
    await openPanel();
    await waitFor(() => expect(field()).toHaveFocus());
  });

  it("fills the field from a prefill, and sends it by itself with auto-send", async () => {
    const onPrefillConsumed = vi.fn();
    const panel = await openPanel({ prefillText: "comprar pão", onPrefillConsumed });
    expect(field()).toHaveValue("comprar pão");
    expect(onPrefillConsumed).toHaveBeenCalledTimes(1);
    await panel.user.clear(field());

    panel.rerenderWith({ prefillText: "ligar pro João", autoSend: true, onPrefillConsumed });

    expect(field()).toHaveValue("ligar pro João");
    await waitFor(() => expect(onPrefillConsumed).toHaveBeenCalledTimes(2));
    expect(field()).toHaveValue("");
    expect(await proposal()).toBeInTheDocument();
    expect(document.querySelector("[data-message-role=user]")).toHaveTextContent("ligar pro João");
  });

  it("starts a new conversation for each new signal", async () => {
    const panel = await openPanel();
    await send(panel, "ler um livro");
    expect(header()).toHaveTextContent("ler um livro");

    panel.rerenderWith({ newConversationSignal: 1 });
    await waitFor(() => expect(header()).toHaveTextContent("Nova conversa"));
    panel.rerenderWith({ newConversationSignal: 1 });
    panel.rerenderWith({ newConversationSignal: 2 });

    await waitFor(async () =>
      expect((await panel.conversations.listConversations()).items).toHaveLength(3),
    );
    expect(screen.getByText("Vamos nos organizar")).toBeInTheDocument();
  });
});
