import { AddPauseButton } from "@/planner/pauses/add-pause-button";
import { PauseRowFields } from "@/planner/pauses/pause-row-fields";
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
            <PauseRowFields
              key={pause.key}
              number={index + 1}
              name={pause.name}
              start={pause.start}
              end={pause.end}
              onChange={(changes) => props.onChange(pause.key, changes)}
              onRemove={() => props.onRemove(pause.key)}
            />
          ))}
        </ul>
      )}
      <AddPauseButton onAdd={props.onAdd} className="mt-[1rem]" />
      <WizardNav
        label="Concluir"
        onBack={props.onBack}
        onNext={props.onSubmit}
        busy={props.submitting}
      />
    </div>
  );
}
