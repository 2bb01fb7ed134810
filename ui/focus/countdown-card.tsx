import { ColorDot } from "@/foundation/widgets/color-dot";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PillButton } from "@/foundation/widgets/pill-button";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { EXTRA_MINUTES } from "./add-time";
import { CardLabel } from "./card-label";
import type { FocusWindowModel } from "./focus-window-model";
import { TimeDigits } from "./time-digits";
import { useFocusState } from "./use-focus-state";

/** The active task counting down, with its done button and, once time is up, more time. */
export function CountdownCard({ model }: { model: FocusWindowModel }) {
  const task = useFocusState(model, (state) => state.task);
  const completing = useFocusState(model, (state) => state.completing);
  const doneBadge = useFocusState(model, (state) => state.doneBadge);
  const runOut = useFocusState(
    model,
    (state) => state.remaining === 0 && state.task?.status !== "Completed",
  );
  if (!task) return null;
  const completed = task.status === "Completed";
  const accent = resolveCategoryColor(task.category_id, task.event_type, task.category_color);

  return (
    <div className="p-[0.75rem]">
      <div className="flex items-center gap-[0.5rem]">
        <ColorDot color={accent.accent} />
        <span title={task.title} className="min-w-0 flex-1 truncate font-display text-ink">
          {task.title}
        </span>
        {doneBadge && (
          <span aria-hidden="true" className="focus-done-rise font-bold text-success">
            ✓
          </span>
        )}
        {completed ? (
          <span
            aria-label="Concluída"
            className="flex h-[1.5rem] w-[1.5rem] shrink-0 items-center justify-center rounded-full bg-success/20 text-[0.8rem] text-success"
          >
            ✓
          </span>
        ) : (
          <IconButton
            label="Marcar como concluída"
            data-onboarding-id="task-complete"
            disabled={completing}
            onClick={() => void model.markDone()}
            tone="plain"
            className="h-[1.5rem] w-[1.5rem] rounded-full border border-white/20 text-[0.8rem] text-soft transition-colors hover:border-success hover:bg-success/20 hover:text-success disabled:cursor-default disabled:opacity-60"
          >
            {completing ? "…" : "✓"}
          </IconButton>
        )}
      </div>
      <div className="mt-[0.35rem] flex flex-col items-center">
        <CardLabel>{runOut ? "tempo esgotado" : "restante"}</CardLabel>
        <TimeDigits model={model} />
      </div>
      {runOut && (
        <div className="mt-[0.35rem] flex items-center justify-center gap-[0.4rem]">
          <span aria-hidden="true" className="text-muted">
            +
          </span>
          {EXTRA_MINUTES.map((minutes) => (
            <PillButton
              key={minutes}
              size="sm"
              title={`Acrescentar ${minutes} minutos ao timer (não altera o agendamento)`}
              onClick={() => model.addTime(minutes)}
              className="h-[1.5rem] px-[0.6rem] text-[0.75rem]"
            >
              {minutes}min
            </PillButton>
          ))}
        </div>
      )}
    </div>
  );
}
