import { act, fireEvent, render, screen } from "@testing-library/react";
import { writeActiveTaskData } from "@/foundation/events/active-task-data";
import type { EventService } from "@/foundation/events/event-service";
import { task, taskSchedule } from "@/planner/store/test-records";
import { TOUR_STEP_DELAY_MS } from "@/planner/tour/tour-overlay";
import { storeTourHandover } from "@/planner/tour/tour-storage";
import { MemoryStorage } from "@/test/memory-storage";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { ActiveTaskWindow } from "./active-task-window";
import { focusKit, startedRecord } from "./focus-test-kit";
import { COMPLETION_PAUSE_MS } from "./focus-window-model";

const MINUTE = 60_000;
let storage: MemoryStorage;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date(2026, 2, 10, 14, 58) });
  storage = new MemoryStorage();
  // jsdom lays nothing out; the overlay draws only over a target that takes up room.
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockReturnValue({
    ...{ x: 280, y: 6, left: 280, top: 6, right: 300, bottom: 26, width: 20, height: 20 },
    toJSON: () => ({}),
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const button = (name: string) => screen.getByRole("button", { name });
const bubble = (message: string) => screen.queryByRole("dialog", { name: message });
const DONE = "Mantenha o foco na tarefa atual, e conclua ao terminar";
const LEAVE = "Sair do modo foco";

/** Later today, so that it is offered once the current task is done. */
const laterToday = () =>
  task({
    id: "t2",
    title: "Revisar relatório",
    schedule: taskSchedule(
      new Date(Date.now() + 5 * MINUTE).toISOString(),
      new Date(Date.now() + 50 * MINUTE).toISOString(),
    ),
  });

/** The page with a task counting down and the planner handing its tour over. */
async function handedOver(tasks = [laterToday()]) {
  writeActiveTaskData(startedRecord(20 * MINUTE), storage);
  const kit = focusKit(storage, { tasks });
  render(
    <ServicesProvider services={kit.deps}>
      <ActiveTaskWindow />
    </ServicesProvider>,
  );
  await elapse(0);
  // The kit's events are the real service over its bus: the planner's emit reaches this page.
  await (kit.deps.events as EventService).emitTourTaskWindow(["t1", "t2", "t3"]);
  await elapse(800);
  await act(() => vi.dynamicImportSettled()); // the overlay's code, fetched for the tour
  await elapse(TOUR_STEP_DELAY_MS);
  const cleanups = () => kit.emitted.filter(([name]) => name === "tour-cleanup");
  return { kit, cleanups };
}

describe("the tour in the focus window", () => {
  it("points at the done button, then at the close button of the next task's card, then hands the tasks back", async () => {
    const { cleanups } = await handedOver();
    expect(bubble(DONE)).not.toBeNull();
    // Compact: no way to skip from this small window.
    expect(screen.queryByRole("button", { name: "Pular tour" })).toBeNull();

    fireEvent.click(button("Marcar como concluída"));
    expect(bubble(DONE)).toBeNull();
    await elapse(COMPLETION_PAUSE_MS + TOUR_STEP_DELAY_MS);
    expect(screen.getByText("próxima")).toBeInTheDocument();
    expect(bubble(LEAVE)).not.toBeNull();
    expect(cleanups()).toEqual([]);

    fireEvent.click(button("Fechar"));
    expect(cleanups()).toEqual([["tour-cleanup", { taskIds: ["t1", "t2", "t3"] }]]);
    expect(bubble(LEAVE)).toBeNull();
  });

  it.each([
    ["with Esperar", () => fireEvent.click(button("Esperar"))],
    ["when the page goes away", () => window.dispatchEvent(new Event("pagehide"))],
  ])("ends with the clean-up when the window is closed %s", async (_, close) => {
    const { cleanups } = await handedOver();
    fireEvent.click(button("Marcar como concluída"));
    await elapse(COMPLETION_PAUSE_MS);
    close();
    expect(cleanups()).toEqual([["tour-cleanup", { taskIds: ["t1", "t2", "t3"] }]]);
  });

  it("ends with the clean-up when no task is left today and the window closes by itself", async () => {
    const { kit, cleanups } = await handedOver([]);
    fireEvent.click(button("Marcar como concluída"));
    await elapse(COMPLETION_PAUSE_MS);
    expect(kit.commands("close_task_window")).toHaveLength(1);
    expect(cleanups()).toEqual([["tour-cleanup", { taskIds: ["t1", "t2", "t3"] }]]);
  });

  it("joins a tour handed over before it opened, from the planner's note", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    storeTourHandover(["t1"], new Date(), () => storage);
    render(
      <ServicesProvider services={focusKit(storage).deps}>
        <ActiveTaskWindow />
      </ServicesProvider>,
    );
    await elapse(TOUR_STEP_DELAY_MS);
    expect(bubble(DONE)).not.toBeNull();
  });

  it("shows no tour and sends no clean-up without a hand-over", async () => {
    writeActiveTaskData(startedRecord(20 * MINUTE), storage);
    const kit = focusKit(storage);
    render(
      <ServicesProvider services={kit.deps}>
        <ActiveTaskWindow />
      </ServicesProvider>,
    );
    await elapse(TOUR_STEP_DELAY_MS);
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(button("Fechar"));
    expect(kit.emittedNames()).not.toContain("tour-cleanup");
  });
});
