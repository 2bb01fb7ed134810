import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { Profiler } from "react";
import { writeActiveTaskData } from "@/foundation/events/active-task-data";
import { schedule, task, taskSchedule } from "@/planner/store/test-records";
import { MemoryStorage } from "@/test/memory-storage";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { ActiveTaskWindow } from "./active-task-window";
import { focusKit, startedRecord } from "./focus-test-kit";
import { COMPLETION_PAUSE_MS } from "./focus-window-model";

const MINUTE = 60_000;
const START = new Date(2026, 2, 10, 14, 58);

let storage: MemoryStorage;

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  storage = new MemoryStorage();
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

async function openPage(options: Parameters<typeof focusKit>[1] = {}) {
  const kit = focusKit(storage, options);
  const view = render(
    <ServicesProvider services={kit.deps}>
      <ActiveTaskWindow />
    </ServicesProvider>,
  );
  await elapse(0);
  return { kit, view };
}

const digits = () => screen.getByRole("timer");
const button = (name: string) => screen.getByRole("button", { name });

describe("the focus window's page", () => {
  it("waits with an empty card under a title bar that moves and closes the window", async () => {
    const { kit, view } = await openPage();
    expect(screen.getByText("sem tarefa ativa")).toBeInTheDocument();
    expect(screen.getByText("--:--")).toBeInTheDocument();
    const bar = screen.getByTitle("Arraste para mover");
    expect(bar).toHaveAttribute("data-window-drag");
    expect(within(bar).getByText("timer")).toBeInTheDocument();
    expect(view.container.querySelector("[data-task-window]")).not.toBeNull();

    const close = within(bar).getByRole("button", { name: "Fechar" });
    expect(close).toHaveAttribute("data-onboarding-id", "task-window-close");
    fireEvent.click(close);
    expect(kit.commands("close_task_window")).toHaveLength(1);
  });

  it("counts down the stored task: 00:02 for 90 s ahead, 00:01 a minute later", async () => {
    writeActiveTaskData(startedRecord(90_000, { title: "Escrever o relatório" }), storage);
    await openPage();
    expect(screen.getByTitle("Escrever o relatório")).toHaveTextContent("Escrever o relatório");
    expect(screen.getByText("restante")).toBeInTheDocument();
    expect(digits()).toHaveTextContent("00:02");
    expect(digits()).toHaveClass("text-danger");
    await elapse(MINUTE);
    expect(digits()).toHaveTextContent("00:01");
    expect(button("Marcar como concluída")).toHaveAttribute("data-onboarding-id", "task-complete");
  });

  it("tells a screen reader the minutes as they pass, not the seconds", async () => {
    writeActiveTaskData(startedRecord(90_000), storage);
    await openPage();
    const spoken = document.body.querySelector("[aria-live=polite]")!;
    expect(spoken).toHaveAttribute("aria-atomic", "true");
    expect(spoken).toHaveTextContent("Faltam 2 minutos");
    const changes: string[] = [];
    new MutationObserver(() => changes.push(spoken.textContent ?? "")).observe(spoken, {
      subtree: true,
      childList: true,
      characterData: true,
    });
    for (let second = 0; second < 60; second++) await elapse(1000);
    expect(spoken).toHaveTextContent("Falta 1 minuto");
    expect(changes).toEqual(["Falta 1 minuto"]);
  });

  it("shows more than 5 minutes in white", async () => {
    writeActiveTaskData(startedRecord(90 * MINUTE), storage);
    await openPage();
    expect(digits()).toHaveTextContent("01:30");
    expect(digits()).toHaveClass("text-white");
  });

  it("offers more time once it runs out; 5 more minutes show 00:05 in red and alert again", async () => {
    writeActiveTaskData(startedRecord(30_000), storage);
    const { kit } = await openPage();
    await elapse(30_000);
    expect(screen.getByText("tempo esgotado")).toBeInTheDocument();
    expect(kit.cue).toHaveBeenCalledTimes(1);
    for (const minutes of [5, 15, 30]) {
      expect(button(`${minutes}min`)).toHaveAttribute(
        "title",
        `Acrescentar ${minutes} minutos ao timer (não altera o agendamento)`,
      );
    }

    fireEvent.click(button("5min"));
    expect(digits()).toHaveTextContent("00:05");
    expect(digits()).toHaveClass("text-danger");
    expect(screen.getByText("restante")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "15min" })).toBeNull();

    await elapse(5 * MINUTE);
    expect(screen.getByText("tempo esgotado")).toBeInTheDocument();
    expect(kit.cue).toHaveBeenCalledTimes(2);
  });

  it("renders nothing while the minute stays, then changes only the digits' text", async () => {
    writeActiveTaskData(startedRecord(10.5 * MINUTE), storage);
    const kit = focusKit(storage);
    const commits = vi.fn();
    const view = render(
      <Profiler id="focus" onRender={commits}>
        <ServicesProvider services={kit.deps}>
          <ActiveTaskWindow />
        </ServicesProvider>
      </Profiler>,
    );
    await elapse(20);
    commits.mockClear();
    const changes: MutationRecord[] = [];
    const watcher = new MutationObserver((records) => changes.push(...records));
    watcher.observe(view.container, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
    await elapse(29_000);
    expect(commits).not.toHaveBeenCalled();
    expect(changes).toEqual([]);
    await elapse(1_000);
    expect(commits).toHaveBeenCalledTimes(1);
    watcher.disconnect();
    expect(changes.length).toBeGreaterThan(0);
    for (const change of changes) expect(digits().contains(change.target)).toBe(true);
    expect(digits()).toHaveTextContent("00:10");
  });

  describe("after the done button", () => {
    const tomorrow = (id: string) => {
      const start = new Date(2026, 2, 11, 9, 0);
      return task({
        id,
        schedule: taskSchedule(start.toISOString(), new Date(+start + 30 * MINUTE).toISOString()),
      });
    };
    const startingIn = (id: string, title: string, ms: number, minutes = 45) => {
      const start = new Date(Date.now() + ms);
      return task({
        id,
        title,
        schedule: taskSchedule(
          start.toISOString(),
          new Date(+start + minutes * MINUTE).toISOString(),
          `s-${id}`,
        ),
      });
    };

    it("shows it done and closes the window about 600 ms later when the day holds nothing more", async () => {
      writeActiveTaskData(startedRecord(20 * MINUTE), storage);
      const { kit } = await openPage({ tasks: [tomorrow("t9")] });
      fireEvent.click(button("Marcar como concluída"));
      expect(screen.queryByRole("button", { name: "Marcar como concluída" })).toBeNull();
      expect(screen.getByLabelText("Concluída")).toBeInTheDocument();
      expect(digits()).toHaveClass("text-success");
      await elapse(COMPLETION_PAUSE_MS - 1);
      expect(kit.commands("close_task_window")).toEqual([]);
      await elapse(1);
      expect(kit.commands("close_task_window")).toHaveLength(1);
      expect(digits()).not.toHaveClass("text-success");
    });

    it.each([
      ["90 s", "começa em 2 min", 90_000],
      ["no time", "começa agora", 0],
    ])("offers the next task starting in %s as %j", async (_, text, ms) => {
      writeActiveTaskData(startedRecord(20 * MINUTE), storage);
      // Counted from the moment the offer is made, 600 ms after the click.
      await openPage({ tasks: [startingIn("t2", "Revisão", ms + COMPLETION_PAUSE_MS)] });
      fireEvent.click(button("Marcar como concluída"));
      await elapse(COMPLETION_PAUSE_MS);
      expect(screen.getByText("concluída")).toBeInTheDocument();
      expect(screen.getByText("próxima")).toBeInTheDocument();
      expect(screen.getByTitle("Revisão")).toBeInTheDocument();
      expect(screen.getByText(text)).toBeInTheDocument();
      expect(screen.getByText("00:00")).toHaveClass("text-success");
    });

    it("starts the next task with Iniciar, or leaves it for later with Esperar", async () => {
      writeActiveTaskData(startedRecord(20 * MINUTE), storage);
      const next = startingIn("t2", "Revisão", 2 * MINUTE, 45);
      const slot = schedule({
        id: "s-t2",
        taskId: "t2",
        startDate: next.schedule!.startDate,
        endDate: next.schedule!.endDate,
      });
      const { kit } = await openPage({ tasks: [next], schedules: [slot] });
      fireEvent.click(button("Marcar como concluída"));
      await elapse(COMPLETION_PAUSE_MS);

      fireEvent.click(button("Esperar"));
      expect(kit.commands("close_task_window")).toHaveLength(1);

      fireEvent.click(button("Iniciar"));
      expect(button("Iniciando…")).toBeDisabled();
      await elapse(0);
      expect(screen.getByTitle("Revisão")).toBeInTheDocument();
      expect(digits()).toHaveTextContent("00:45");
      expect(screen.getByText("restante")).toBeInTheDocument();
      expect(button("Marcar como concluída")).toBeEnabled();
    });
  });
});

describe("the window's height", () => {
  /** A card whose measured height the test sets, with a ResizeObserver it can fire. */
  function measuredCard() {
    let height = 151.2;
    let notify = () => {};
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(callback: () => void) {
          notify = callback;
        }
        observe() {}
        disconnect() {}
      },
    );
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(
      () => ({ height }) as DOMRect,
    );
    return {
      resizeTo: (value: number) => {
        height = value;
        act(() => notify());
      },
    };
  }

  it("follows the card from the first frame, leaving 1 px changes alone", async () => {
    const card = measuredCard();
    const { kit } = await openPage();
    await elapse(20); // the first animation frame
    expect(kit.commands("resize_task_window")).toEqual([
      ["resize_task_window", { width: 330, height: 152 }],
    ]);
    card.resizeTo(153);
    card.resizeTo(151);
    expect(kit.commands("resize_task_window")).toHaveLength(1);
    card.resizeTo(231.4);
    expect(kit.commands("resize_task_window").at(-1)).toEqual([
      "resize_task_window",
      { width: 330, height: 232 },
    ]);
  });
});
