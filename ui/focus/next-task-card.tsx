import { PillButton } from "@/foundation/widgets/pill-button";
import { CardLabel } from "./card-label";
import type { FocusWindowModel } from "./focus-window-model";
import { DIGITS_CLASS } from "./time-digits";
import { useFocusState } from "./use-focus-state";

/** After a task is done: the next task of the day, to start now or later. */
export function NextTaskCard({ model }: { model: FocusWindowModel }) {
  const next = useFocusState(model, (state) => state.nextTask);
  const starting = useFocusState(model, (state) => state.startingNext);
  if (!next) return null;

  return (
    <div className="p-[1rem]">
      <div className="flex flex-col items-center">
        <CardLabel>concluída</CardLabel>
        <span className={`${DIGITS_CLASS} text-success`}>00:00</span>
      </div>
      <div className="mt-[0.5rem] flex flex-col rounded-xl border border-white/10 bg-white/5 px-[0.75rem] py-[0.5rem]">
        <CardLabel>próxima</CardLabel>
        <span title={next.title} className="truncate font-display text-ink">
          {next.title}
        </span>
        <span className="text-[0.8rem] text-muted">
          começa {next.timeUntilStart > 0 ? `em ${next.timeUntilStart} min` : "agora"}
        </span>
      </div>
      <div className="mt-[0.75rem] flex gap-[0.5rem]">
        <PillButton
          tone="primary"
          size="sm"
          disabled={starting}
          onClick={() => void model.startNext()}
          className="flex-1"
        >
          {starting ? "Iniciando…" : "Iniciar"}
        </PillButton>
        <PillButton size="sm" onClick={() => void model.close()} className="flex-1">
          Esperar
        </PillButton>
      </div>
    </div>
  );
}
