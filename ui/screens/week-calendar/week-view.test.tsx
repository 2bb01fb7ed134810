import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { defaultEventTypes } from "@/api/records/event-types";
import { TaskDragProvider } from "@/planner/drag/task-drag-provider";
import { category, task } from "@/planner/store/test-records";
import { WeekView, type WeekViewProps } from "./week-view";

const clock = () => new Date(2026, 11, 16, 10, 0); // a Wednesday
const GRID = { left: 0, top: 0, width: 756, height: 1152, x: 0, y: 0, right: 756, bottom: 1152 };
const WEDNESDAY = 56 + 3 * 100 + 50;

function renderView(overrides: Partial<WeekViewProps> = {}) {
  let finish: () => void = () => {};
  const onCreateFromSelection = vi.fn(() => new Promise<void>((done) => (finish = done)));
  render(
    <TaskDragProvider>
      <WeekView
        events={[]}
        tasks={[task({ group: "Trabalho" })]}
        categories={[category({ name: "Trabalho", color: "green" })]}
        eventTypes={defaultEventTypes}
        now={clock}
        onCreateFromSelection={onCreateFromSelection}
        {...overrides}
      />
    </TaskDragProvider>,
  );
  const grid = screen.getByTestId("week-grid");
  vi.spyOn(grid, "getBoundingClientRect").mockReturnValue({ ...GRID, toJSON() {} });
  return { grid, onCreateFromSelection, finish: () => finish(), user: userEvent.setup() };
}

/** Selects 14:00 to 15:30 on Wednesday with the mouse. */
function select(grid: HTMLElement) {
  fireEvent.pointerDown(grid, { clientX: WEDNESDAY, clientY: 672, button: 0 });
  fireEvent.pointerMove(grid, { clientX: WEDNESDAY, clientY: 749 });
  fireEvent.pointerUp(grid, { clientX: WEDNESDAY, clientY: 749 });
}

describe("the Novo evento card", () => {
  it("creates a task pinned to the selected range, once, and clears the selection", async () => {
    const { grid, user, onCreateFromSelection, finish } = renderView();
    select(grid);
    const card = screen.getByRole("dialog", { name: "Novo evento" });
    expect(within(card).getByRole("textbox", { name: "Título" })).toHaveFocus();
    expect(within(card).getByTitle("Clique para editar")).toHaveTextContent("14:00—15:30");
    const create = within(card).getByRole("button", { name: "Criar" });
    expect(create).toBeDisabled();

    await user.type(within(card).getByRole("textbox", { name: "Título" }), "Estudar{Enter}");
    expect(screen.getByRole("dialog", { name: "Novo evento" })).toBeInTheDocument();
    await user.click(within(card).getByRole("checkbox", { name: "Fixar como tarefa" }));
    await user.dblClick(create);

    expect(onCreateFromSelection).toHaveBeenCalledTimes(1);
    expect(onCreateFromSelection).toHaveBeenCalledWith(
      { title: "Estudar", category: "Geral", pinAsTask: true },
      { start: new Date(2026, 11, 16, 14, 0), end: new Date(2026, 11, 16, 15, 30) },
    );
    expect(screen.queryByRole("dialog", { name: "Novo evento" })).toBeNull();
    expect(within(grid).queryByText("14:00")).toBeNull();
    await act(async () => finish());

    // The form starts empty for the next one.
    select(grid);
    expect(screen.getByRole("textbox", { name: "Título" })).toHaveValue("");
    expect(screen.getByRole("checkbox", { name: "Fixar como tarefa" })).toHaveAttribute(
      "aria-checked",
      "false",
    );
  });

  it("edits the times, picks a category or makes a new one", async () => {
    const { grid, user, onCreateFromSelection } = renderView();
    select(grid);
    await user.click(screen.getByTitle("Clique para editar"));
    const start = screen.getByLabelText("Início");
    expect(start).toHaveFocus();
    fireEvent.change(start, { target: { value: "13:30" } });
    fireEvent.blur(start);
    expect(screen.getByTitle("Clique para editar")).toHaveTextContent("13:30—15:30");

    await user.click(screen.getByRole("button", { name: "Geral" }));
    const menu = screen.getByRole("menu", { name: "Categoria" });
    expect(
      within(menu)
        .getAllByRole("menuitemradio")
        .map((entry) => entry.textContent),
    ).toEqual(["Geral", "Trabalho"]);
    await user.click(within(menu).getByRole("menuitem", { name: "+ Nova categoria" }));
    const name = screen.getByRole("textbox", { name: "Nome da categoria" });
    expect(name).toHaveFocus();
    expect(screen.getByRole("button", { name: "Ok" })).toBeDisabled();
    await user.type(name, "  Viagem {Enter}");
    expect(screen.getByRole("button", { name: "Viagem" })).toBeInTheDocument();

    await user.type(screen.getByRole("textbox", { name: "Título" }), "Passagens");
    await user.click(screen.getByRole("button", { name: "Criar" }));
    expect(onCreateFromSelection).toHaveBeenCalledWith(
      { title: "Passagens", category: "Viagem", pinAsTask: false },
      { start: new Date(2026, 11, 16, 13, 30), end: new Date(2026, 11, 16, 15, 30) },
    );
  });

  it("closes from the backdrop, keeping nothing selected on the grid", async () => {
    const { grid, user, onCreateFromSelection } = renderView();
    select(grid);
    expect(within(grid).getByText("14:00")).toBeInTheDocument();
    await user.click(screen.getByTestId("new-event-backdrop"));
    expect(screen.queryByRole("dialog", { name: "Novo evento" })).toBeNull();
    expect(within(grid).queryByText("14:00")).toBeNull();
    expect(onCreateFromSelection).not.toHaveBeenCalled();
  });
});
