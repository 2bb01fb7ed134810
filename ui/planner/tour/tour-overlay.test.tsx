import { act, fireEvent, render, screen } from "@testing-library/react";
import { TOUR_STEP_DELAY_MS, TourOverlay } from "./tour-overlay";
import type { TourStepId } from "./tour-steps";

const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
  // jsdom lays nothing out; the overlay draws only over a target that takes up room.
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockReturnValue({
    ...{ x: 600, y: 100, left: 600, top: 100, right: 640, bottom: 120, width: 40, height: 20 },
    toJSON: () => ({}),
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** The page under the overlay: a few marked elements whose own clicks are counted. */
function renderOver(step: TourStepId | null) {
  const pageClicks = vi.fn();
  const onAdvance = vi.fn();
  const onSkip = vi.fn();
  const view = render(
    <div onClick={pageClicks}>
      <button data-onboarding-id="agent-toggle">Abrir painel do agente</button>
      <textarea data-onboarding-id="agent-input" aria-label="Mensagem" />
      <button data-onboarding-id="estimate-option-45">45min</button>
      <button data-onboarding-id="task-play">Iniciar</button>
      <aside data-onboarding-id="task-list-panel" aria-label="Tarefas" />
      <div data-onboarding-id="calendar-event">Preparar apresentação</div>
      <TourOverlay step={step} onAdvance={onAdvance} onSkip={onSkip} />
    </div>,
  );
  return { pageClicks, onAdvance, onSkip, view };
}

const bubble = () => screen.queryByRole("dialog");

describe("the tour's overlay", () => {
  it("draws a step only 500 ms after it begins, and names it on the body meanwhile", async () => {
    renderOver("agent-toggle");
    expect(document.body).toHaveAttribute("data-tour-step", "agent-toggle");
    expect(document.documentElement.style.overflow).toBe("hidden");
    await elapse(TOUR_STEP_DELAY_MS - 1);
    expect(bubble()).toBeNull();
    await elapse(1);
    expect(bubble()).toHaveAccessibleName("Comece esvaziando a mente");
  });

  it("draws nothing and leaves the body alone without a step or without a target on screen", async () => {
    const { view } = renderOver(null);
    await elapse(TOUR_STEP_DELAY_MS);
    expect(bubble()).toBeNull();
    expect(document.body).not.toHaveAttribute("data-tour-step");
    view.unmount();
    renderOver("schedule-drafts"); // no such element in this page
    await elapse(TOUR_STEP_DELAY_MS);
    expect(bubble()).toBeNull();
  });

  it("is gone from the body, and lets the page scroll again, once the step ends", async () => {
    const { view } = renderOver("agent-toggle");
    view.rerender(<TourOverlay step={null} onAdvance={() => {}} onSkip={() => {}} />);
    expect(document.body).not.toHaveAttribute("data-tour-step");
    expect(document.documentElement.style.overflow).toBe("");
  });

  it("advances on a click anywhere in a click-anywhere step, the page untouched", async () => {
    const { onAdvance, pageClicks } = renderOver("agent-input");
    await elapse(TOUR_STEP_DELAY_MS);
    fireEvent.click(document.querySelector("[data-tour-catch]")!);
    expect(onAdvance).toHaveBeenCalledTimes(1);
    expect(pageClicks).not.toHaveBeenCalled();
  });

  it("advances on a click on the target, which still does its own job", () => {
    const { onAdvance, pageClicks } = renderOver("task-play");
    fireEvent.click(screen.getByRole("button", { name: "Iniciar" }));
    expect(onAdvance).toHaveBeenCalledTimes(1);
    expect(pageClicks).toHaveBeenCalledTimes(1);
  });

  it("points at a menu's option with no bubble, leaving its click to the page", async () => {
    const { onAdvance, pageClicks } = renderOver("estimate-45");
    await elapse(TOUR_STEP_DELAY_MS);
    expect(bubble()).toBeNull();
    expect(document.querySelector(".tour-halo-ring")).not.toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "45min" }));
    expect(onAdvance).not.toHaveBeenCalled();
    expect(pageClicks).toHaveBeenCalledTimes(1);
  });

  it("swallows the click on the panel or a calendar entry in the overview step", async () => {
    const { onAdvance, pageClicks } = renderOver("tasks-overview");
    await elapse(TOUR_STEP_DELAY_MS);
    expect(document.querySelectorAll(".tour-halo-ring")).toHaveLength(2);
    fireEvent.click(screen.getByText("Preparar apresentação"));
    fireEvent.click(screen.getByRole("complementary", { name: "Tarefas" }));
    expect(onAdvance).toHaveBeenCalledTimes(2);
    expect(pageClicks).not.toHaveBeenCalled();
  });

  it("advances on a click on the bubble, and skips with Pular tour", async () => {
    const { onAdvance, onSkip } = renderOver("tasks-overview");
    await elapse(TOUR_STEP_DELAY_MS);
    fireEvent.click(screen.getByRole("button", { name: "Pular tour" }));
    expect(onSkip).toHaveBeenCalledTimes(1);
    expect(onAdvance).not.toHaveBeenCalled();
    fireEvent.click(bubble()!);
    expect(onAdvance).toHaveBeenCalledTimes(1);
  });

  it("does not advance on target clicks in a step that moves on by itself", async () => {
    const { onAdvance } = renderOver("agent-toggle");
    await elapse(TOUR_STEP_DELAY_MS);
    fireEvent.click(screen.getByRole("button", { name: "Abrir painel do agente" }));
    expect(onAdvance).not.toHaveBeenCalled();
  });

  it("points at the menu's button while the switch it names is inside the closed menu", async () => {
    render(
      <>
        <button data-onboarding-id="planner-menu">Menu</button>
        <TourOverlay step="agent-toggle" onAdvance={() => {}} onSkip={() => {}} />
      </>,
    );
    await elapse(TOUR_STEP_DELAY_MS);
    expect(bubble()).toHaveAccessibleName("Comece esvaziando a mente");
    expect(document.querySelector(".tour-halo-ring")).not.toBeNull();
  });

  describe("when Escape is pressed", () => {
    it("asks first, and skips only when the answer is Pular tour", async () => {
      const { onSkip } = renderOver("agent-toggle");
      await elapse(TOUR_STEP_DELAY_MS);
      fireEvent.keyDown(document, { key: "Escape" });
      expect(onSkip).not.toHaveBeenCalled();
      const question = screen.getByRole("alertdialog", { name: "Pular o tour?" });
      expect(screen.getByRole("button", { name: "Pular tour" })).toHaveFocus();
      fireEvent.click(screen.getByRole("button", { name: "Pular tour" }));
      expect(onSkip).toHaveBeenCalledTimes(1);
      expect(question).toBeInTheDocument();
    });

    it.each([
      [
        "Continuar tour",
        () => fireEvent.click(screen.getByRole("button", { name: "Continuar tour" })),
      ],
      ["a second Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ])("goes on with the step after %s", async (_, answer) => {
      const { onSkip, onAdvance } = renderOver("tasks-overview");
      await elapse(TOUR_STEP_DELAY_MS);
      fireEvent.keyDown(document, { key: "Escape" });
      answer();
      expect(screen.queryByRole("alertdialog")).toBeNull();
      expect(bubble()).toHaveAccessibleName("Acompanhe suas tarefas pelo painel e calendário");
      expect(onSkip).not.toHaveBeenCalled();
      expect(onAdvance).not.toHaveBeenCalled();
    });

    it("leaves it to an open menu, which closes", async () => {
      render(
        <>
          <div role="menu" aria-label="Menu" />
          <button data-onboarding-id="agent-toggle">Abrir painel do agente</button>
          <TourOverlay step="agent-toggle" onAdvance={() => {}} onSkip={() => {}} />
        </>,
      );
      await elapse(TOUR_STEP_DELAY_MS);
      fireEvent.keyDown(document, { key: "Escape" });
      expect(screen.queryByRole("alertdialog")).toBeNull();
    });
  });
});
