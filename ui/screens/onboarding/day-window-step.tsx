import { TimePicker } from "@/foundation/widgets/time-picker";
import { StepHeading } from "./step-heading";
import { WizardNav } from "./wizard-nav";

export interface DayWindowStepProps {
  dayStart: string;
  dayEnd: string;
  onDayStart: (value: string) => void;
  onDayEnd: (value: string) => void;
  onBack: () => void;
  onNext: () => void;
}

const BIG_PICKER =
  "w-[7rem] border-b-2 border-line pb-[0.2rem] text-[2.6rem] leading-none font-light text-bright transition-colors hover:border-primary focus-within:border-primary";

/** When the day starts and ends: nothing is scheduled outside it. */
export function DayWindowStep(props: DayWindowStepProps) {
  return (
    <div className="flex flex-col items-center text-center">
      <StepHeading
        title="Quando começa e termina seu dia?"
        detail="Nada será agendado fora dessa janela."
      />
      <div className="mt-[2.25rem] flex items-center justify-center gap-[1.25rem]">
        <TimePicker
          label="Início do dia"
          value={props.dayStart}
          onChange={props.onDayStart}
          className={BIG_PICKER}
        />
        <span aria-hidden="true" className="text-[1.6rem] font-light text-line-strong">
          —
        </span>
        <TimePicker
          label="Fim do dia"
          value={props.dayEnd}
          onChange={props.onDayEnd}
          className={BIG_PICKER}
        />
      </div>
      <WizardNav label="Continuar" onBack={props.onBack} onNext={props.onNext} />
    </div>
  );
}
