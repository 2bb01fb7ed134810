import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { EventMenu, type EventMenuProps } from "./event-menu";

const clock = () => new Date(2026, 11, 16, 10, 0); // a Wednesday
const entry = (changes: Partial<CalendarItem> = {}): CalendarItem => ({
  id: "task-1",
  title: "Relatório",
  start: new Date(2026, 11, 16, 9, 0),
  end: new Date(2026, 11, 16, 10, 0),
  type: "Trabalho",
  status: "ToDo",
  taskType: "standard",
  ...changes,
});

function open(item: CalendarItem, overrides: Partial<EventMenuProps> = {}) {
  const props = {
    item,
    x: 100,
    y: 100,
    now: clock,
    onClose: vi.fn(),
    onStartTask: vi.fn(),
    onMarkAsCompleted: vi.fn(),
    onRescheduleEvent: vi.fn(async () => {}),
    onUpdateEventTitle: vi.fn(async () => {}),
    onRemoveEvent: vi.fn(),
    onRemoveEventAndTask: vi.fn(),
    ...overrides,
  };
  const view = render(<EventMenu {...props} />);
  const menu = screen.getByRole("dialog");
  return { ...props, ...view, menu, user: userEvent.setup() };
}

const buttonNames = (menu: HTMLElement) =>
  within(menu)
    .queryAllByRole("button")
    .map((button) => button.getAttribute("aria-label"));

describe("the event menu of an open task", () => {
  it("shows the entry and offers start, complete, reschedule and delete", async () => {
    const { menu, user, onStartTask, onClose, item } = open(entry({ type: "  " }));
    expect(menu).toHaveTextContent("Tarefa agendada");
    expect(menu).toHaveTextContent("09:00 — 10:00");
    expect(buttonNames(menu)).toEqual([
      "Iniciar tarefa",
      "Marcar como concluído",
      "Reagendar",
      "Excluir",
    ]);
    expect(within(menu).getByRole("button", { name: "Iniciar tarefa" })).toHaveAttribute(
      "title",
      "Iniciar tarefa (abre a janela do timer)",
    );
    await user.click(within(menu).getByRole("button", { name: "Iniciar tarefa" }));
    expect(onStartTask).toHaveBeenCalledWith(item);
    expect(onClose).toHaveBeenCalled();
  });

  it("asks which delete is meant, then deletes the task with its schedule", async () => {
    const { menu, user, onRemoveEventAndTask, onRemoveEvent, onClose, item } = open(entry());
    await user.click(within(menu).getByRole("button", { name: "Excluir" }));
    expect(onRemoveEvent).not.toHaveBeenCalled();
    const choices = within(menu).getByRole("menu", { name: "Excluir" });
    expect(
      within(choices)
        .getAllByRole("menuitem")
        .map((choice) => choice.textContent),
    ).toEqual(["Excluir agendamento", "Excluir tarefa e agendamento"]);
    await user.click(
      within(choices).getByRole("menuitem", { name: "Excluir tarefa e agendamento" }),
    );
    expect(onRemoveEventAndTask).toHaveBeenCalledWith(item);
    expect(onClose).toHaveBeenCalled();
  });

  it("reschedules to tomorrow and closes once the owner is done, even after a failure", async () => {
    let finish: () => void = () => {};
    const onRescheduleEvent = vi.fn(
      () => new Promise<void>((_, reject) => (finish = () => reject(new Error("no")))),
    );
    const { menu, user, onClose, item } = open(entry(), { onRescheduleEvent });
    await user.click(within(menu).getByRole("button", { name: "Reagendar" }));
    await user.click(within(menu).getByRole("menuitem", { name: /^Amanhã, / }));
    expect(onRescheduleEvent).toHaveBeenCalledWith(item, new Date(2026, 11, 17));
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(onClose).toHaveBeenCalled();
  });

  it("takes another date only once one is typed", async () => {
    const { menu, user, onRescheduleEvent, item } = open(entry());
    await user.click(within(menu).getByRole("button", { name: "Reagendar" }));
    await user.click(within(menu).getByRole("menuitem", { name: "Outra data…" }));
    const ok = within(menu).getByRole("button", { name: "Ok" });
    expect(ok).toBeDisabled();
    await user.type(within(menu).getByLabelText("Outra data"), "2026-12-24");
    await user.click(ok);
    expect(onRescheduleEvent).toHaveBeenCalledWith(item, new Date(2026, 11, 24));
  });

  it("renames in place and shows the new title at once", async () => {
    const { menu, user, onUpdateEventTitle, item } = open(entry());
    await user.click(within(menu).getByTitle("Clique para renomear"));
    const field = within(menu).getByRole("textbox", { name: "Título do evento" });
    await user.clear(field);
    await user.type(field, "  Relatório mensal {Enter}");
    expect(onUpdateEventTitle).toHaveBeenCalledWith(item, "Relatório mensal");
    expect(menu).toHaveTextContent("Relatório mensal");
  });

  it.each([
    ["the same text", "Relatório{Enter}"],
    ["blanks", "   {Enter}"],
    ["Escape", "Outro{Escape}"],
  ])("sends nothing for %s", async (_, keys) => {
    const { menu, user, onUpdateEventTitle } = open(entry());
    await user.click(within(menu).getByTitle("Clique para renomear"));
    const field = within(menu).getByRole("textbox", { name: "Título do evento" });
    await user.clear(field);
    await user.type(field, keys);
    expect(onUpdateEventTitle).not.toHaveBeenCalled();
    expect(within(menu).getByTitle("Clique para renomear")).toHaveTextContent(/^Relatório$/);
  });

  it("drops the pending title when the rename fails", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const failure = new Error("recusado");
    const { menu, user } = open(entry(), {
      onUpdateEventTitle: vi.fn(async () => Promise.reject(failure)),
    });
    await user.click(within(menu).getByTitle("Clique para renomear"));
    await user.type(within(menu).getByRole("textbox"), " final{Enter}");
    expect(logged).toHaveBeenCalledWith("Error renaming event:", failure);
    expect(within(menu).getByTitle("Clique para renomear")).toHaveTextContent(/^Relatório$/);
    logged.mockRestore();
  });
});

describe("the event menu of other entries", () => {
  it("offers a completed task only its two deletes and no rename", async () => {
    const { menu, user } = open(entry({ status: "Completed" }));
    expect(buttonNames(menu)).toEqual(["Excluir"]);
    expect(within(menu).queryByTitle("Clique para renomear")).toBeNull();
    await user.click(within(menu).getByRole("button", { name: "Excluir" }));
    expect(within(menu).getByRole("menuitem", { name: "Excluir agendamento" })).toBeInTheDocument();
  });

  it("shows a cancelled event struck through and deletes it at once", async () => {
    const item = entry({ taskType: undefined, isCanceled: true, title: "Almoço", type: "" });
    const { menu, user, onRemoveEvent, onClose } = open(item);
    expect(menu).toHaveTextContent("Evento");
    expect(within(menu).getByText("X Almoço")).toHaveClass("line-through");
    expect(buttonNames(menu)).toEqual(["Excluir"]);
    await user.click(within(menu).getByRole("button", { name: "Excluir" }));
    expect(onRemoveEvent).toHaveBeenCalledWith(item);
    expect(onClose).toHaveBeenCalled();
  });

  it("offers an event reschedule and delete, labelled by its type", () => {
    const { menu } = open(entry({ taskType: undefined, type: "Pessoal" }));
    expect(menu).toHaveTextContent("Pessoal");
    expect(buttonNames(menu)).toEqual(["Reagendar", "Excluir"]);
  });
});

describe("where the menu opens", () => {
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockReturnValue(240);
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(180);
  });
  afterEach(() => vi.restoreAllMocks());

  it("goes above and left of a right-click near the window's bottom-right corner", () => {
    const { menu } = open(entry(), { x: window.innerWidth - 10, y: window.innerHeight - 10 });
    expect(menu).toHaveStyle({
      left: `${window.innerWidth - 10 - 240}px`,
      top: `${window.innerHeight - 10 - 180}px`,
    });
    expect(menu).toBeVisible();
  });

  it("closes on a click beside it", async () => {
    const { user, onClose } = open(entry());
    await user.click(screen.getByTestId("event-menu-layer"));
    expect(onClose).toHaveBeenCalled();
  });
});

describe("Repetir in the event menu", () => {
  it("offers the presets for the entry's day and hands the chosen rule over", async () => {
    const onRepeatPreset = vi.fn();
    const { menu, user, item, onClose } = open(entry(), {
      onRepeatPreset,
      onRepeatCustom: vi.fn(),
    });
    await user.click(within(menu).getByRole("button", { name: "Repetir" }));
    const list = within(menu).getByRole("menu", { name: "Repetir" });
    expect(
      within(list)
        .getAllByRole("menuitemradio")
        .map((choice) => choice.textContent),
    ).toEqual([
      "Todo dia",
      "Dias úteis",
      "Toda semana neste dia",
      "Todo mês neste dia",
      "Todo ano",
    ]);
    await user.click(within(list).getByRole("menuitemradio", { name: "Toda semana neste dia" }));
    expect(onRepeatPreset).toHaveBeenCalledWith(item, "FREQ=WEEKLY;BYDAY=WE");
    expect(onClose).toHaveBeenCalled();
  });

  it("says an occurrence's rule, checks its preset and opens the custom editor", async () => {
    const onRepeatCustom = vi.fn();
    const repeating = entry({ repeatText: "Dias úteis às 09:00" });
    const { menu, user } = open(repeating, {
      onRepeatPreset: vi.fn(),
      onRepeatCustom,
      repeatOf: () => ({
        rule: "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
        time: "09:00",
        startDate: "2026-12-14",
      }),
    });
    expect(menu).toHaveTextContent("Dias úteis às 09:00");
    await user.click(within(menu).getByRole("button", { name: "Repetir" }));
    expect(within(menu).getByRole("menuitemradio", { name: "Dias úteis" })).toHaveAttribute(
      "aria-checked",
      "true",
    );
    await user.click(within(menu).getByRole("menuitem", { name: "Personalizar…" }));
    expect(onRepeatCustom).toHaveBeenCalledWith(repeating);
  });

  it("is not offered for a completed task", () => {
    const { menu } = open(entry({ status: "Completed" }), { onRepeatPreset: vi.fn() });
    expect(within(menu).queryByRole("button", { name: "Repetir" })).toBeNull();
  });
});
