import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { GoogleCalendarEntry } from "@/api/records/calendar-records";
import {
  CalendarSelectionPanel,
  type CalendarSelectionPanelProps,
} from "./calendar-selection-panel";
import type { CalendarSelectionServices } from "./use-calendar-selection";

const three: GoogleCalendarEntry[] = [
  { id: "ana@example.com", name: "Ana", primary: true, isSelected: true },
  { id: "trabalho", name: "Trabalho", description: "Reuniões da equipe", isSelected: false },
  { id: "feriados", name: "Feriados", isSelected: false },
];

function renderPanel(
  calendars: GoogleCalendarEntry[] | Error,
  props: Partial<CalendarSelectionPanelProps> = {},
) {
  const calls: string[] = [];
  const services: CalendarSelectionServices = {
    listAvailableCalendars: vi.fn(async () => {
      if (calendars instanceof Error) throw calendars;
      return calendars;
    }),
    updateSelectedCalendars: vi.fn(async (ids: string[]) => {
      calls.push(`save ${ids.join(",")}`);
      return {};
    }),
  };
  const callbacks = {
    onConnect: vi.fn(() => calls.push("connect")),
    onDisconnect: vi.fn(() => calls.push("disconnect")),
    onClose: vi.fn(() => calls.push("close")),
    onSelectionChanged: vi.fn(() => calls.push("selection changed")),
  };
  const panel = (linked: boolean) => (
    <CalendarSelectionPanel {...callbacks} services={services} {...props} linked={linked} />
  );
  const view = render(panel(props.linked ?? true));
  return {
    services,
    calls,
    relink: (linked: boolean) => view.rerender(panel(linked)),
    events: userEvent.setup(),
  };
}

const dialog = (name: string) => screen.getByRole("dialog", { name });
const button = (name: string) => screen.getByRole("button", { name });
const listed = () => screen.findByRole("checkbox", { name: "Ana" });

describe("CalendarSelectionPanel", () => {
  it("offers the link while unlinked, then lists the calendars once the link is live", async () => {
    const { events, calls, relink, services } = renderPanel(three, { linked: false });
    expect(dialog("Google Agenda")).toHaveTextContent("Integração");
    expect(
      screen.getByText("Conecte sua conta do Google para ver seus eventos no calendário."),
    ).toBeInTheDocument();
    await events.click(button("Conectar Google Agenda"));
    expect(calls).toEqual(["connect"]);
    expect(services.listAvailableCalendars).not.toHaveBeenCalled();

    relink(true);
    expect(dialog("Gerenciar agendas")).toBeInTheDocument();
    await listed();
    expect(screen.getByText("Escolha quais agendas você quer exibir.")).toBeInTheDocument();
    expect(screen.getByText("Principal")).toBeInTheDocument();
    expect(screen.getByRole("checkbox", { name: "Trabalho" })).toHaveAccessibleDescription(
      "Reuniões da equipe",
    );
  });

  it.each([
    ["three listed, one selected", three, "1 de 3 selecionadas"],
    [
      "one listed, none selected",
      [{ id: "a", name: "Ana", isSelected: false }],
      "0 de 1 selecionada",
    ],
  ])("counts %s as «%s»", async (_, calendars, text) => {
    renderPanel(calendars);
    await listed();
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it("toggles by the whole row, selects all, clears, and warns while nothing is selected", async () => {
    const { events } = renderPanel(three);
    await listed();
    const note = "Se nenhuma estiver selecionada, todas serão exibidas.";
    expect(screen.queryByText(note)).not.toBeInTheDocument();

    await events.click(screen.getByText("Feriados"));
    expect(screen.getByRole("checkbox", { name: "Feriados" })).toBeChecked();
    expect(screen.getByText("2 de 3 selecionadas")).toBeInTheDocument();
    await events.click(button("Selecionar todas"));
    expect(screen.getByText("3 de 3 selecionadas")).toBeInTheDocument();
    await events.click(button("Limpar seleção"));
    expect(screen.getByText("0 de 3 selecionadas")).toBeInTheDocument();
    expect(screen.getByText(note)).toBeInTheDocument();
  });

  it("keeps Salvar disabled when a calendar is selected and unselected again", async () => {
    const { events } = renderPanel(three);
    await listed();
    expect(button("Salvar")).toBeDisabled();
    await events.click(screen.getByRole("checkbox", { name: "Trabalho" }));
    expect(button("Salvar")).toBeEnabled();
    await events.click(screen.getByRole("checkbox", { name: "Trabalho" }));
    expect(button("Salvar")).toBeDisabled();
  });

  it("sends the whole selection, then reports the change, then closes", async () => {
    const { events, calls } = renderPanel(three);
    await listed();
    await events.click(screen.getByRole("checkbox", { name: "Ana" }));
    await events.click(screen.getByRole("checkbox", { name: "Trabalho" }));
    await events.click(button("Salvar"));
    await waitFor(() => expect(calls).toHaveLength(3));
    expect(calls).toEqual(["save trabalho", "selection changed", "close"]);
  });

  it("shows a failed save and keeps the choice; nothing is reported", async () => {
    const { events, calls, services } = renderPanel(three);
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(services.updateSelectedCalendars).mockRejectedValueOnce(new Error("500"));
    await listed();
    await events.click(screen.getByRole("checkbox", { name: "Feriados" }));
    await events.click(button("Salvar"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Erro ao salvar seleção. Tente novamente.",
    );
    expect(console.error).toHaveBeenCalledWith(
      "Error saving calendar selection:",
      expect.any(Error),
    );
    expect(calls).toEqual([]);
    expect(screen.getByRole("checkbox", { name: "Feriados" })).toBeChecked();
    expect(button("Salvar")).toBeEnabled();
  });

  it("shows a failed listing", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderPanel(new Error("403"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Erro ao buscar agendas. Tente novamente.",
    );
    expect(console.error).toHaveBeenCalledWith("Error fetching calendars:", expect.any(Error));
  });

  it("says so when the account has no calendars", async () => {
    renderPanel([]);
    expect(await screen.findByText("Nenhuma agenda encontrada.")).toBeInTheDocument();
    expect(screen.getByText("0 de 0 selecionadas")).toBeInTheDocument();
  });

  it("drops a listing that arrives after the link went away", async () => {
    let answerFirst!: (calendars: GoogleCalendarEntry[]) => void;
    const { services, relink } = renderPanel(three, { linked: false });
    vi.mocked(services.listAvailableCalendars)
      .mockReturnValueOnce(new Promise((done) => (answerFirst = done)))
      .mockResolvedValueOnce([{ id: "novo", name: "Novo", isSelected: true }]);
    relink(true);
    relink(false);
    relink(true);
    expect(await screen.findByText("1 de 1 selecionada")).toBeInTheDocument();
    answerFirst(three);
    await new Promise((done) => setTimeout(done, 0));
    expect(screen.queryByRole("checkbox", { name: "Ana" })).not.toBeInTheDocument();
    expect(screen.getByRole("checkbox", { name: "Novo" })).toBeChecked();
  });

  it("lets the user unlink and close", async () => {
    const { events, calls } = renderPanel(three);
    await listed();
    await events.click(button("Desconectar"));
    await events.click(button("Fechar"));
    expect(calls).toEqual(["disconnect", "close"]);
  });
});
