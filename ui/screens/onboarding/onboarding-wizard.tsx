import { useEffect, useRef, useState } from "react";
import type { OnboardingCompletion, OnboardingResult } from "@/api/records/routine-records";
import { RoutineService } from "@/api/services/routine-service";
import { useAuth } from "@/foundation/auth/use-auth";
import { useUser } from "@/foundation/user/use-user";
import { NEW_PAUSE_END, NEW_PAUSE_START, savedPauseName } from "@/planner/pauses/pause-rules";
import { AuthStep } from "./auth-step";
import { DayWindowStep } from "./day-window-step";
import type { PauseRow } from "./pause-row";
import { PausesStep } from "./pauses-step";
import { WelcomeStep } from "./welcome-step";

export type WizardStep = "welcome" | "auth" | "day" | "pauses";

export const SUBMIT_FALLBACK = "Erro ao salvar suas preferências";

export interface OnboardingWizardProps {
  open: boolean;
  onComplete: () => void;
  initialStep?: WizardStep;
  /** Records the answers on the backend; the routine service's unless given. */
  completeOnboarding?: (completion: OnboardingCompletion) => Promise<OnboardingResult>;
}

const firstPauses = (): PauseRow[] => [{ key: 0, name: "Almoço", start: "12:00", end: "13:00" }];

/**
 * Greets whoever is not signed in, leads to the sign-in card, then asks for the day window and
 * the pauses and records them in one request.
 */
export function OnboardingWizard({
  open,
  onComplete,
  initialStep = "welcome",
  completeOnboarding = (completion) => RoutineService.completeOnboarding(completion),
}: OnboardingWizardProps) {
  const { isAuthenticated } = useAuth();
  const { user, setUser, refreshUser } = useUser();
  const [step, setStep] = useState<WizardStep>(initialStep);
  const [direction, setDirection] = useState<"forward" | "back">("forward");
  const [dayStart, setDayStart] = useState("07:00");
  const [dayEnd, setDayEnd] = useState("23:00");
  const [pauses, setPauses] = useState<PauseRow[]>(firstPauses);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nextKey = useRef(1);
  const stage = useRef<HTMLDivElement>(null);

  // The page behind stays put while the wizard covers it.
  useEffect(() => {
    if (!open) return;
    const before = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    return () => {
      document.body.style.overflow = before;
    };
  }, [open]);

  // Keyboard users land in the new step, not on a button that has gone.
  useEffect(() => {
    if (open) stage.current?.focus({ preventScroll: true });
  }, [open, step]);

  function go(next: WizardStep, towards: "forward" | "back") {
    setError(null);
    setDirection(towards);
    setStep(next);
  }

  async function submit() {
    setSubmitting(true);
    setError(null);
    try {
      const reply = await completeOnboarding({
        ...(dayStart ? { dayStartTime: dayStart } : {}),
        ...(dayEnd ? { dayEndTime: dayEnd } : {}),
        routines: pauses.map((pause) => ({
          name: savedPauseName(pause.name),
          startTime: pause.start,
          endTime: pause.end,
          kind: "blocked" as const,
        })),
        skipped: false,
      });
      if (user) {
        setUser({
          ...user,
          startTime: reply.startTime,
          endTime: reply.endTime,
          onboardingCompletedAt: reply.onboardingCompletedAt,
        });
      }
      void refreshUser();
      onComplete();
    } catch (failure) {
      const message = failure instanceof Error ? failure.message : "";
      setError(message || SUBMIT_FALLBACK);
    } finally {
      setSubmitting(false);
    }
  }

  if (!open) return null;

  let content;
  switch (step) {
    case "welcome":
      content = <WelcomeStep onStart={() => go(isAuthenticated ? "day" : "auth", "forward")} />;
      break;
    case "auth":
      content = (
        <AuthStep
          onBack={() => go("welcome", "back")}
          onAuthenticated={async () => {
            await refreshUser();
            go("day", "forward");
          }}
        />
      );
      break;
    case "day":
      content = (
        <DayWindowStep
          dayStart={dayStart}
          dayEnd={dayEnd}
          onDayStart={setDayStart}
          onDayEnd={setDayEnd}
          onBack={() => go("welcome", "back")}
          onNext={() => go("pauses", "forward")}
        />
      );
      break;
    case "pauses":
      content = (
        <PausesStep
          pauses={pauses}
          onChange={(key, changes) =>
            setPauses((rows) => rows.map((row) => (row.key === key ? { ...row, ...changes } : row)))
          }
          onRemove={(key) => setPauses((rows) => rows.filter((row) => row.key !== key))}
          onAdd={() =>
            setPauses((rows) => [
              ...rows,
              { key: nextKey.current++, name: "", start: NEW_PAUSE_START, end: NEW_PAUSE_END },
            ])
          }
          onBack={() => go("day", "back")}
          onSubmit={submit}
          submitting={submitting}
        />
      );
      break;
  }

  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-label="Boas-vindas ao Velmirano"
      data-window-drag=""
      className="fixed inset-0 z-[200] flex overflow-y-auto bg-planner p-[1.5rem]"
    >
      <div data-window-drag="false" className="m-auto w-full max-w-[28rem] py-[1.5rem]">
        <div
          key={step}
          ref={stage}
          tabIndex={-1}
          data-step={step}
          className={`outline-none ${
            direction === "forward" ? "animate-step-in-right" : "animate-step-in-left"
          }`}
        >
          {content}
        </div>
        {error !== null && (
          <div
            role="alert"
            className="mt-[1.25rem] rounded-lg border border-red-500/40 bg-red-500/10 px-[0.9rem] py-[0.6rem] text-center text-[0.87rem] text-red-300"
          >
            {error}
          </div>
        )}
      </div>
    </div>
  );
}
