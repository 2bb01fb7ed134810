import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { useServices } from "@/foundation/services/use-services";
import "./focus-window.css";
import { CountdownCard } from "./countdown-card";
import { createFocusWindowModel, type FocusWindowState } from "./focus-window-model";
import { EmptyCard } from "./empty-card";
import { createFocusTour, focusTourStep } from "./focus-tour";
import { NextTaskCard } from "./next-task-card";
import { OnTopNotice } from "./on-top-notice";
import { TimerTitleBar } from "./timer-title-bar";
import { useFocusState } from "./use-focus-state";
import { useFocusTour } from "./use-focus-tour";
import { useWindowHeight } from "./use-window-height";

// Drawn only while a tour runs here, so loaded only then: the window stays open all day.
const TourOverlay = lazy(() =>
  import("@/planner/tour/tour-overlay").then((module) => ({ default: module.TourOverlay })),
);

function cardOf(state: FocusWindowState): "empty" | "countdown" | "next" {
  if (!state.task) return "empty";
  if (state.task.status === "Completed" && state.showingNext && state.nextTask) return "next";
  return "countdown";
}

/**
 * The focus window's page: the task being worked on, counting down, and what comes after it.
 * It learns the task only from the stored record and the active-task-changed event.
 */
export function ActiveTaskWindow() {
  const services = useServices();
  const [{ model, tour }] = useState(() => {
    const tour = createFocusTour((taskIds) => services.events.emitTourCleanup(taskIds));
    const closeTaskWindow = () => {
      // However the window is closed, a tour running in it ends and its tasks go.
      tour.dispatch({ type: "ended" });
      return services.taskWindow.closeTaskWindow();
    };
    const model = createFocusWindowModel({
      ...services,
      taskWindow: { ...services.taskWindow, closeTaskWindow },
    });
    return { model, tour };
  });
  const card = useFocusState(model, cardOf);
  const cardRef = useRef<HTMLElement>(null);
  const tourPhase = useFocusTour(tour, services);
  const tourStep = focusTourStep(tourPhase);
  useEffect(() => {
    if (card === "next" && tourPhase === "awaiting-next") tour.dispatch({ type: "next-shown" });
  }, [card, tourPhase, tour]);

  useEffect(() => model.start(), [model]);
  useWindowHeight(cardRef, model.resizeWindow);

  return (
    <div data-task-window="" className="pointer-events-none">
      {/* The card floats over whatever the desktop shows: nearly opaque, its text keeps 4.5:1
          even over a white window behind it. */}
      <section
        ref={cardRef}
        aria-label="Tarefa ativa"
        className="pointer-events-auto w-full overflow-hidden rounded-2xl border border-white/10 bg-planner/92 text-ink shadow-2xl backdrop-blur-xl"
      >
        <TimerTitleBar onClose={() => void model.close()} />
        {card === "empty" && <EmptyCard />}
        {card === "countdown" && <CountdownCard model={model} />}
        {card === "next" && <NextTaskCard model={model} />}
        <OnTopNotice />
      </section>
      {tourStep && (
        <Suspense fallback={null}>
          <TourOverlay
            step={tourStep}
            onAdvance={() => tour.dispatch({ type: "advance" })}
            onSkip={() => tour.dispatch({ type: "ended" })}
          />
        </Suspense>
      )}
    </div>
  );
}
