import { TimePicker } from "@/foundation/widgets/time-picker";
import type { PauseRow } from "./pause-row";
import { StepHeading } from "./step-heading";
import { WizardNav } from "./wizard-nav";

export interface PausesStepProps {
  pauses: PauseRow[];
  onChange: (key: number, changes: Partial<Omit<PauseRow, "key">>) => void;
  onRemove: (key: number) => void;
  onAdd: () => void;
  onBack: () => void;
  onSubmit: () => void;
  submitting: boolean;
}

const ROW_PICKER = "text-[1.05rem] text-bright";

/** The blocked windows ("pausas") the planner keeps free. */
export function PausesStep(props: PausesStepProps) {
  return (
    <div className="flex flex-col items-center text-center">
      <StepHeading
        title="Intervalos de pausa"
        detail="Janelas em que nada será agendado, a menos que você peça explicitamente."
      />
      {props.pauses.length > 0 && (
        <ul className="mt-[1.75rem] mb-0 flex w-full list-none flex-col gap-[0.4rem] p-0">
          {props.pauses.map((pause, index) => (
            <li
              key={pause.key}
              className="group flex items-center gap-[0.6rem] rounded-xl border border-transparent px-[0.75rem] py-[0.45rem] transition-colors focus-within:border-line focus-within:bg-surface/60 hover:border-line hover:bg-surface/60"
            >
              <input
                type="text"
                value={pause.name}
                placeholder="Nome da pausa"
                aria-label="Nome da pausa"
                onChange={(event) => props.onChange(pause.key, { name: event.target.value })}
                className="min-w-0 flex-1 border-0 bg-transparent text-[1rem] text-white outline-none placeholder:text-muted-strong"
              />
              <TimePicker
                label={`Início da pausa ${index + 1}`}
                value={pause.start}
                onChange={(start) => props.onChange(pause.key, { start })}
                className={ROW_PICKER}
              />
              <span aria-hidden="true" className="text-line-strong">
                —
              </span>
              <TimePicker
                label={`Fim da pausa ${index + 1}`}
                value={pause.end}
                onChange={(end) => props.onChange(pause.key, { end })}
                className={ROW_PICKER}
              />
              <button
                type="button"
                aria-label="Remover pausa"
                onClick={() => props.onRemove(pause.key)}
                className="flex h-[1.6rem] w-[1.6rem] shrink-0 items-center justify-center rounded-full text-muted opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100 hover:bg-white/10 hover:text-white focus-visible:opacity-100 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
              >
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
      <button
        type="button"
        onClick={props.onAdd}
        className="mt-[1rem] rounded text-[0.93rem] text-primary-light transition-colors hover:text-primary-pale focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
      >
        + Adicionar pausa
      </button>
      <WizardNav
        label="Concluir"
        onBack={props.onBack}
        onNext={props.onSubmit}
        busy={props.submitting}
      />
    </div>
  );
}
