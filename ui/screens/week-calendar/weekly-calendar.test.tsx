import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useEffect, useState } from "react";
import { TaskDragProvider } from "@/planner/drag/task-drag-provider";
import { useTaskDrag } from "@/planner/drag/use-task-drag";
import type { DraggedTask } from "@/planner/drag/dragged-task";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { CardContent } from "./card-content";
import { WeeklyCalendar, type WeeklyCalendarProps } from "./weekly-calendar";

// Counts how often any card draws its content: a memoised card that is skipped does not.
vi.mock("./card-content", async (original) => {
  const real = await original<typeof import("./card-content")>();
  return { CardContent: vi.fn(real.CardContent) };
});

// Wednesday 16 December 2026, 10:00 local time.
const clock = () => new Date(2026, 11, 16, 10, 0);
const at = (hh: number, mm = 0, day = 16) => new Date(2026, 11, day, hh, mm);
// The grid body: a 56 px time column and seven 100 px days, from (0, 0).
const GRID = { left: 0, top: 0, width: 756, height: 1152 };
const xOf = (day: number) => 56 + day * 100 + 50;

const task = (changes: Partial<CalendarItem> = {}): CalendarItem => ({
  id: "task-1",
  title: "Relatório",
  start: at(9),
  end: at(10),
  type: "Trabalho",
  status: "ToDo",
  taskType: "standard",
  ...changes,
});
const google: CalendarItem = {
  id: "g-1",
  title: "Reunião",
  start: at(13),
  end: at(14),
  type: "Google Calendar",
  status: "Completed",
  isGoogleEvent: true,
  color: "#4285f4",
};

/** The grid as its owner uses it: reported changes are applied to the items handed back. */
function Owner(props: Partial<WeeklyCalendarProps> & { initial: CalendarItem[] }) {
  const [events, setEvents] = useState(props.initial);
  return (
    <WeeklyCalendar
      now={clock}
      {...props}
      events={events}
      onEventUpdate={(id, patch) => {
        props.onEventUpdate?.(id, patch);
        setEvents((list) => list.map((item) => (item.id === id ? { ...item, ...patch } : item)));
      }}
    />
  );
}

function renderGrid(props: Partial<WeeklyCalendarProps> & { initial?: CalendarItem[] } = {}) {
  const spies = {
    onEventUpdate: vi.fn(),
    onEventDragEnd: vi.fn(),
    onWeekChange: vi.fn(),
    onSelectionChange: vi.fn(),
    onTimeRangeSelect: vi.fn(),
    onTaskDropOnCalendar: vi.fn(),
    onRemoveEvent: vi.fn(),
    onRemoveEventAndTask: vi.fn(),
    onStartTask: vi.fn(),
    onMarkAsCompleted: vi.fn(),
    onRescheduleEvent: vi.fn(),
    onUpdateEventTitle: vi.fn(),
  };
  const view = render(
    <TaskDragProvider>
      <Owner initial={[]} {...spies} {...props} />
      <DragStarter />
    </TaskDragProvider>,
  );
  const grid = screen.getByTestId("week-grid");
  vi.spyOn(grid, "getBoundingClientRect").mockReturnValue({
    ...GRID,
    x: 0,
    y: 0,
    right: 756,
    bottom: 1152,
    toJSON() {},
  });
  return { ...spies, ...view, grid };
}

const dragControl: { start(task: DraggedTask | null): void } = { start() {} };
function DragStarter() {
  const { setDraggingTask } = useTaskDrag();
  useEffect(() => {
    dragControl.start = setDraggingTask;
  }, [setDraggingTask]);
  return null;
}

/** An HTML drag event at a point; jsdom's own drag events carry no coordinates. */
function drag(target: Element, type: "dragenter" | "dragover" | "drop", x: number, y: number) {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y });
  Object.defineProperty(event, "dataTransfer", { value: { dropEffect: "none", types: [] } });
  fireEvent(target, event);
}

/** A card by its title: its spoken name goes on with the day, the times and the category. */
const card = (title: string) => screen.getByRole("button", { name: new RegExp(`^${title},`) });
const pointer = (
  target: Element,
  type: "pointerDown" | "pointerMove" | "pointerUp",
  x: number,
  y: number,
) => fireEvent[type](target, { clientX: x, clientY: y, button: 0, pointerId: 1 });

beforeEach(() => {
  vi.mocked(CardContent).mockClear();
});

describe("the week", () => {
  it("shows the clock's week and reports it, then the next and back with Hoje", () => {
    const { onWeekChange } = renderGrid();
    expect(screen.getByRole("heading", { name: "13-19 dez. 2026" })).toBeInTheDocument();
    expect(onWeekChange).toHaveBeenLastCalledWith(
      at(0, 0, 13),
      new Date(2026, 11, 19, 23, 59, 59, 999),
    );
    expect(screen.queryByRole("button", { name: "Hoje" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Próxima semana" }));
    expect(screen.getByRole("heading", { name: "20-26 dez. 2026" })).toBeInTheDocument();
    expect(onWeekChange).toHaveBeenLastCalledWith(
      at(0, 0, 20),
      new Date(2026, 11, 26, 23, 59, 59, 999),
    );

    fireEvent.click(screen.getByRole("button", { name: "Hoje" }));
    fireEvent.click(screen.getByRole("button", { name: "Semana anterior" }));
    expect(onWeekChange).toHaveBeenLastCalledWith(
      at(0, 0, 6),
      new Date(2026, 11, 12, 23, 59, 59, 999),
    );
    expect(onWeekChange).toHaveBeenCalledTimes(4);
  });

  it("draws an item on its start day only, and leaves out other weeks", () => {
    renderGrid({
      initial: [
        task({ end: at(1, 0, 17), start: at(23) }),
        task({ id: "later", title: "Depois", start: at(9, 0, 21), end: at(10, 0, 21) }),
      ],
    });
    const wednesday = screen.getByRole("group", { name: "quarta-feira, 16 de dezembro" });
    // At 23:00: 1104 px down the day, 96 px into its last band; the drawn minimum high.
    const card = within(wednesday).getByRole("button", {
      name: "Relatório, quarta, 23:00 a quinta, 01:00, Trabalho",
    });
    expect(card).toHaveStyle({ marginTop: "96px", height: "14px" });
    expect(screen.queryByRole("button", { name: /^Depois,/ })).toBeNull();
  });
});

describe("moving and resizing a card", () => {
  it("follows the pointer in 5-minute steps and reports the end of the move", () => {
    const { onEventUpdate, onEventDragEnd } = renderGrid({ initial: [task()] });
    // The moving card's day is drawn above the other days, whose cards would cover its tooltip.
    const raisedDays = () =>
      screen
        .getAllByRole("group")
        .filter((day) => day.classList.contains("z-10"))
        .map((day) => day.getAttribute("aria-label"));
    pointer(card("Relatório"), "pointerDown", xOf(3), 440);
    pointer(card("Relatório"), "pointerMove", xOf(3), 470); // 30 px: 37.5 minutes, so 40
    expect(onEventUpdate).toHaveBeenLastCalledWith("task-1", { start: at(9, 40), end: at(10, 40) });
    expect(screen.getByRole("status")).toHaveTextContent("09:40 - 10:40");
    expect(raisedDays()).toEqual(["quarta-feira, 16 de dezembro"]);
    pointer(card("Relatório"), "pointerMove", xOf(4) + 1, 471); // a day to the right
    expect(screen.getByRole("status")).toHaveTextContent("17/1209:40 - 10:40");
    expect(raisedDays()).toEqual(["quinta-feira, 17 de dezembro"]);
    pointer(card("Relatório"), "pointerUp", xOf(4) + 1, 471);
    expect(raisedDays()).toEqual([]);
    expect(onEventDragEnd).toHaveBeenCalledWith(
      "task-1",
      expect.objectContaining({ start: at(9, 40, 17), end: at(10, 40, 17) }),
    );
    expect(screen.queryByRole("status")).toBeNull();

    // The click that ends a real move opens no menu.
    fireEvent.click(card("Relatório"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("ends a move where the button comes up, even past the last motion it saw", () => {
    const { onEventDragEnd } = renderGrid({ initial: [task()] });
    pointer(card("Relatório"), "pointerDown", xOf(3), 440);
    pointer(card("Relatório"), "pointerMove", xOf(3), 460);
    pointer(card("Relatório"), "pointerUp", xOf(3), 536); // two hours down
    expect(onEventDragEnd).toHaveBeenCalledWith(
      "task-1",
      expect.objectContaining({ start: at(11), end: at(12) }),
    );
  });

  it("treats a 1 px wobble as a click: nothing moves and the menu opens", () => {
    const { onEventUpdate, onEventDragEnd } = renderGrid({ initial: [task()] });
    pointer(card("Relatório"), "pointerDown", xOf(3), 440);
    pointer(card("Relatório"), "pointerMove", xOf(3), 441);
    pointer(card("Relatório"), "pointerUp", xOf(3), 441);
    expect(onEventUpdate).not.toHaveBeenCalled();
    expect(onEventDragEnd).toHaveBeenCalledWith(
      "task-1",
      expect.objectContaining({ start: at(9) }),
    );
    fireEvent.click(card("Relatório"), { clientX: xOf(3), clientY: 441 });
    expect(screen.getByRole("dialog", { name: "Ações de Relatório" })).toBeInTheDocument();
  });

  it("resizes from the bottom and stops reporting at the start", () => {
    const { onEventUpdate } = renderGrid({ initial: [task()] });
    const bottom = card("Relatório").querySelector("[data-resize=bottom]")!;
    pointer(bottom, "pointerDown", xOf(3), 478);
    pointer(bottom, "pointerMove", xOf(3), 502);
    expect(onEventUpdate).toHaveBeenLastCalledWith("task-1", { end: at(10, 30) });
    expect(screen.queryByRole("status")).toBeNull();
    pointer(bottom, "pointerMove", xOf(3), 478 - 48);
    pointer(bottom, "pointerMove", xOf(3), 478 - 60);
    expect(onEventUpdate).toHaveBeenCalledTimes(1);
  });

  it("never moves a Google event, whose click opens a menu with only Excluir", () => {
    const { onEventUpdate, onEventDragEnd, onRemoveEvent } = renderGrid({ initial: [google] });
    pointer(card("Reunião"), "pointerDown", xOf(3), 630);
    pointer(card("Reunião"), "pointerMove", xOf(3), 700);
    pointer(card("Reunião"), "pointerUp", xOf(3), 700);
    expect(onEventUpdate).not.toHaveBeenCalled();
    expect(onEventDragEnd).not.toHaveBeenCalled();
    fireEvent.click(card("Reunião"));
    const menu = screen.getByRole("dialog");
    expect(
      within(menu)
        .getAllByRole("button")
        .map((button) => button.getAttribute("aria-label")),
    ).toEqual(["Excluir"]);
    fireEvent.click(within(menu).getByRole("button", { name: "Excluir" }));
    expect(onRemoveEvent).toHaveBeenCalledWith(google);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("redraws only the moving card while it moves, and nothing when the clock ticks", () => {
    vi.useFakeTimers({ now: clock(), toFake: ["setInterval", "clearInterval", "Date"] });
    try {
      // Every day holds cards at 02:00, 04:00, 06:00…, each 45 minutes long.
      const many = Array.from({ length: 60 }, (_, index) => {
        const hour = 2 + 2 * Math.floor(index / 7);
        const day = 13 + (index % 7);
        return task({
          id: `t${index}`,
          title: `Tarefa ${index}`,
          start: at(hour, 0, day),
          end: at(hour, 45, day),
        });
      });
      renderGrid({ initial: many });
      const content = vi.mocked(CardContent);
      content.mockClear();
      // Sunday's 02:00 card moves down 50 minutes, clear of the day's next card at 04:00.
      const moving = document.querySelector("[data-card-id=t0]")!;
      pointer(moving, "pointerDown", xOf(0), 100);
      for (let dy = 5; dy <= 40; dy += 5) pointer(moving, "pointerMove", xOf(0), 100 + dy);
      expect(content.mock.calls.length).toBeGreaterThanOrEqual(5);
      expect(new Set(content.mock.calls.map(([props]) => props.item.id))).toEqual(new Set(["t0"]));
      content.mockClear();
      act(() => vi.advanceTimersByTime(3000));
      expect(content).not.toHaveBeenCalled();
      expect(screen.getByTestId("now-mark")).toHaveTextContent("10:00");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("selecting a range", () => {
  it.each([
    ["a click in the upper half", 672, 672, [at(14), at(14, 30)]],
    ["a click in the lower half", 684, 684, [at(14, 15), at(14, 45)]],
    ["a drag into the 15:30 slot's upper half", 672, 744 + 5, [at(14), at(15, 30)]],
    ["a drag upward", 744 + 5, 672, [at(14), at(15, 30)]],
  ])("%s", (_, from, to, [start, end]) => {
    const { grid, onTimeRangeSelect, onSelectionChange } = renderGrid();
    const day = screen.getByRole("group", { name: "quarta-feira, 16 de dezembro" });
    pointer(day, "pointerDown", xOf(3), from);
    expect(onSelectionChange).toHaveBeenLastCalledWith(null, null);
    pointer(day, "pointerMove", xOf(3), to);
    pointer(grid, "pointerUp", xOf(3), to);
    expect(onTimeRangeSelect).toHaveBeenCalledWith(start, end, { x: xOf(3), y: to });
    expect(onSelectionChange).toHaveBeenLastCalledWith(
      { startDate: start, endDate: end },
      { x: xOf(3), y: to },
    );
  });

  it("keeps the marks after release until the owner clears them", () => {
    const handle: { current: { clearSelection(): void } | null } = { current: null };
    const { onSelectionChange } = renderGrid({ ref: handle });
    const day = screen.getByRole("group", { name: "quarta-feira, 16 de dezembro" });
    pointer(day, "pointerDown", xOf(3), 672);
    pointer(day, "pointerUp", xOf(3), 672);
    expect(within(day).getByText("14:00")).toBeInTheDocument();
    expect(within(day).getByText("14:30")).toBeInTheDocument();
    act(() => handle.current!.clearSelection());
    expect(within(day).queryByText("14:00")).toBeNull();
    expect(onSelectionChange).toHaveBeenLastCalledWith(null, null);
  });
});

describe("dropping a dragged task", () => {
  const dragged: DraggedTask = {
    id: "task-9",
    title: "Dentista",
    categoryId: null,
    group: "Saúde",
    estimateMinutes: 45,
    scheduleId: null,
    scheduleDurationMs: null,
  };

  it("previews the slot under the pointer and reports the drop there", () => {
    const { grid, onTaskDropOnCalendar } = renderGrid();
    act(() => dragControl.start(dragged));
    drag(grid, "dragenter", xOf(1), 444);
    drag(grid, "dragover", xOf(1), 444); // the lower half of 09:00
    const preview = screen.getByTestId("drop-preview");
    expect(preview).toHaveTextContent("09:15 – 10:00");
    expect(
      within(screen.getByRole("group", { name: "segunda-feira, 14 de dezembro" })).getByTestId(
        "drop-preview",
      ),
    ).toBe(preview);
    drag(grid, "drop", xOf(1), 444);
    expect(onTaskDropOnCalendar).toHaveBeenCalledWith(dragged, at(9, 15, 14), at(10, 0, 14));
    expect(screen.queryByTestId("drop-preview")).toBeNull();
  });
});
