import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useEffect } from "react";
import type { Task } from "@/api/records/task-records";
import userEvent from "@testing-library/user-event";
import {
  authValue,
  profile,
  SessionProviders,
  userValue,
} from "@/foundation/testing/session-providers";
import { appServices } from "@/foundation/services/app-services";
import type { Services } from "@/foundation/services/services";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { TaskDragProvider } from "@/planner/drag/task-drag-provider";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { CalendarDataProvider } from "@/planner/store/calendar-data-provider";
import { task as taskRecord, taskSchedule } from "@/planner/store/test-records";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import { useCalendarItems } from "@/planner/store/use-calendar-items";
import { DayPartList, type DayPartListProps } from "./day-part-list";

// The list's gestures that change nothing on the server: anything that would is refused here,
// so a request sent by mistake shows as a failed test.

const never = () => new Promise<never>(() => {});
// The store's loads are answered here; changes go through the app's services to the refused fetch.
const loads = (tasks: Task[]): Services => ({
  ...appServices,
  tasks: { ...appServices.tasks, getTasksWithSchedules: () => Promise.resolve(tasks) },
  schedules: { ...appServices.schedules, getSchedules: never },
  categories: { ...appServices.categories, listCategories: never },
  calendar: {} as Services["calendar"],
  openUrl: never,
});

const today = new Date();
const at = (hours: number, minutes = 0, days = 0) =>
  new Date(today.getFullYear(), today.getMonth(), today.getDate() + days, hours, minutes);

const item = (changes: Partial<CalendarItem>): CalendarItem => ({
  id: "task-1",
  title: "Revisar contrato",
  type: "Trabalho",
  status: "ToDo",
  taskType: "standard",
  start: at(9),
  end: at(9, 45),
  ...changes,
});

/** A row by its title: its spoken name goes on with the day, the times and the category. */
const titled = (title: string) => new RegExp(`^${title},`);

let fetchSpy: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  fetchSpy = vi.spyOn(globalThis, "fetch").mockRejectedValue(new Error("no server here"));
});
afterEach(() => fetchSpy.mockRestore());

/** The list over the store's items (and `extra` ones), as the page shows it. */
function StoreList({
  extra,
  ...props
}: Omit<DayPartListProps, "items"> & { extra: CalendarItem[] }) {
  const { refetchTasks } = useCalendarData();
  const stored = useCalendarItems();
  useEffect(() => void refetchTasks(), [refetchTasks]);
  return <DayPartList items={[...stored, ...extra]} {...props} />;
}

function renderList(
  { tasks = [], extra = [] }: { tasks?: Task[]; extra?: CalendarItem[] },
  { dayCount = 1, startTime = "08:00", endTime = "22:00" } = {},
) {
  const user = profile({ startTime, endTime });
  const handlers = {
    onToggleCompletion: vi.fn(),
    onStartTask: vi.fn(),
    onRemoveFromDay: vi.fn(),
  };
  render(
    <SessionProviders session={{ auth: authValue({ user }), user: userValue({ user }) }}>
      <ServicesProvider services={loads(tasks)}>
        <CalendarDataProvider>
          <TaskDragProvider>
            <StoreList extra={extra} focusDate={today} dayCount={dayCount} {...handlers} />
          </TaskDragProvider>
        </CalendarDataProvider>
      </ServicesProvider>
    </SessionProviders>,
  );
  return handlers;
}

/** A scheduled task of the store. */
const scheduled = (id: string, title: string, start: Date, end: Date) =>
  taskRecord({ id, title, schedule: taskSchedule(start.toISOString(), end.toISOString()) });

const part = (name: string) => screen.getAllByRole("region", { name })[0];
const composerField = () => screen.queryByRole("textbox", { name: "Nome da nova tarefa" });
/** Lets the composer judge a blur, which it does a turn later. */
const nextTurn = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("the parts of a day", () => {
  it("list each item under the part of its start, and offer to add where there is none", () => {
    renderList({
      extra: [
        item({ id: "a", title: "Café", start: at(7), end: at(7, 30) }),
        item({ id: "b", title: "Almoço", start: at(12), end: at(13) }),
        item({ id: "c", title: "Cinema", start: at(20), end: at(22) }),
        item({ id: "d", title: "Amanhã cedo", start: at(8, 0, 1), end: at(9, 0, 1) }),
      ],
    });
    expect(
      within(part("Manhã")).getByRole("listitem", { name: titled("Café") }),
    ).toBeInTheDocument();
    expect(
      within(part("Tarde")).getByRole("listitem", { name: titled("Almoço") }),
    ).toBeInTheDocument();
    expect(
      within(part("Noite")).getByRole("listitem", { name: titled("Cinema") }),
    ).toBeInTheDocument();
    expect(screen.queryByRole("listitem", { name: titled("Amanhã cedo") })).toBeNull();
    expect(screen.getByTitle("Nova tarefa (Manhã)")).toHaveTextContent("Manhã1");
  });

  it("show a Google Calendar event without the task's actions", () => {
    renderList({
      extra: [
        item({ id: "google-1", title: "Consulta", taskType: undefined, isGoogleEvent: true }),
      ],
    });
    const row = screen.getByRole("listitem", { name: titled("Consulta") });
    expect(within(row).queryByRole("button", { name: "Marcar como concluída" })).toBeNull();
    expect(within(row).queryByTitle("Clique para renomear")).toBeNull();
    expect(within(row).queryByTitle("Clique para mudar o horário de início")).toBeNull();
    expect(row).toHaveAttribute("draggable", "false");
  });

  it("mark the task running now and reach the page's handlers from its buttons", async () => {
    const user = userEvent.setup();
    const now = new Date();
    const running = item({
      start: new Date(now.getTime() - 10 * 60_000),
      end: new Date(now.getTime() + 20 * 60_000),
    });
    const handlers = renderList({ extra: [running] });
    const row = screen.getByRole("listitem", { name: titled("Revisar contrato") });
    expect(within(row).getByText("em foco agora")).toBeInTheDocument();
    await user.click(within(row).getByRole("button", { name: "Iniciar tarefa" }));
    await user.click(within(row).getByRole("button", { name: "Marcar como concluída" }));
    await user.click(
      within(row).getByRole("button", { name: "Remover do dia (volta ao backlog)" }),
    );
    expect(handlers.onStartTask).toHaveBeenCalledWith(running);
    expect(handlers.onToggleCompletion).toHaveBeenCalledWith(running);
    expect(handlers.onRemoveFromDay).toHaveBeenCalledWith(running);
  });
});

describe("the task composer", () => {
  it("does nothing in a part the day window leaves no room in", async () => {
    const user = userEvent.setup();
    renderList({}, { startTime: "13:00", endTime: "17:00" });
    await user.click(screen.getByTitle("Nova tarefa (Manhã)"));
    await user.type(composerField()!, "Correr{Enter}");
    expect(composerField()).toHaveValue("Correr");
    expect(screen.queryByRole("listitem", { name: titled("Correr") })).toBeNull();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it("offers the lengths of a task, the current one marked, and keeps the typing in the title", async () => {
    const user = userEvent.setup();
    renderList({});
    await user.click(screen.getByTitle("Nova tarefa (Tarde)"));
    expect(composerField()).toHaveFocus();
    await user.click(screen.getByTitle("Duração"));
    expect(screen.getByRole("menuitemradio", { name: "30 min" })).toHaveAttribute(
      "aria-checked",
      "true",
    );
    await user.click(screen.getByRole("menuitemradio", { name: "1h 30m" }));
    expect(screen.getByTitle("Duração")).toHaveTextContent("1h 30m");
    await user.click(screen.getByTitle("Duração"));
    await user.click(screen.getByRole("menuitemradio", { name: "5 min" }));
    expect(screen.getByTitle("Duração")).toHaveTextContent("5 min");
    await nextTurn();
    expect(composerField()).toHaveFocus();
  });

  it.each([
    ["Escape", async (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Escape}")],
    [
      "its cancel button",
      async (user: ReturnType<typeof userEvent.setup>) =>
        user.click(screen.getByRole("button", { name: "Cancelar" })),
    ],
  ])("closes and resets with %s", async (_, close) => {
    const user = userEvent.setup();
    renderList({});
    await user.click(screen.getByTitle("Nova tarefa (Noite)"));
    await user.type(composerField()!, "Ler");
    await user.click(screen.getByTitle("Duração"));
    await user.click(screen.getByRole("menuitemradio", { name: "45 min" }));
    await close(user);
    expect(composerField()).toBeNull();
    await user.click(screen.getByTitle("Nova tarefa (Noite)"));
    expect(composerField()).toHaveValue("");
    expect(screen.getByTitle("Duração")).toHaveTextContent("30 min");
  });

  it("closes when left blank, and stays when left with a title", async () => {
    renderList({});
    fireEvent.click(screen.getByTitle("Nova tarefa (Manhã)"));
    fireEvent.change(composerField()!, { target: { value: "Ideia" } });
    act(() => composerField()!.blur());
    await nextTurn();
    expect(composerField()).toHaveValue("Ideia");
    act(() => composerField()!.focus());

    fireEvent.change(composerField()!, { target: { value: "  " } });
    act(() => composerField()!.blur());
    await nextTurn();
    expect(composerField()).toBeNull();
  });
});

describe("times typed in place", () => {
  async function typeTime(edge: string, typed: string) {
    const user = userEvent.setup();
    renderList({ tasks: [scheduled("task-1", "Revisar contrato", at(9), at(9, 45))] });
    await screen.findByRole("listitem", { name: titled("Revisar contrato") });
    await user.click(screen.getByTitle(`Clique para mudar o horário de ${edge}`));
    const editor = screen.getByRole("textbox", { name: `Horário de ${edge}` });
    await user.clear(editor);
    await user.type(editor, `${typed}{Enter}`);
  }

  it.each([
    ["início", "9:30"],
    ["início", "24:00"],
    ["início", "09:00"],
    ["término", "09:45"],
    ["término", "08:30"],
    ["término", "09:00"],
  ])("the time of %s typed as %s changes nothing", async (edge, typed) => {
    await typeTime(edge, typed);
    expect(screen.getByTitle("Clique para mudar o horário de início")).toHaveTextContent("09:00");
    expect(screen.getByTitle("Clique para mudar o horário de término")).toHaveTextContent("09:45");
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it("a later start is sent with the end moved along; refused, it goes back with a notice", async () => {
    await typeTime("início", "10:30");
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Não foi possível mudar o horário da tarefa.",
    );
    const [url, init] = fetchSpy.mock.calls[0] as [string, RequestInit];
    expect([init.method, new URL(url, "http://x").pathname]).toEqual(["PUT", "/schedules/sched-1"]);
    expect(JSON.parse(String(init.body))).toEqual({
      startDate: at(10, 30).toISOString(),
      endDate: at(11, 15).toISOString(),
    });
    expect(screen.getByTitle("Clique para mudar o horário de início")).toHaveTextContent("09:00");
  });
});
