import { Spinner } from "@/foundation/widgets/spinner";

export interface WizardNavProps {
  label: string;
  onBack: () => void;
  onNext: () => void;
  /** Both buttons wait while the step's request runs; the primary one turns. */
  busy?: boolean;
}

/** "Voltar" and the step's forward button. */
export function WizardNav({ label, onBack, onNext, busy = false }: WizardNavProps) {
  return (
    <div className="mt-[2.25rem] flex items-center justify-center gap-[2.5rem]">
      <button
        type="button"
        onClick={onBack}
        disabled={busy}
        className="rounded text-[0.93rem] text-muted transition-colors hover:text-white focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50"
      >
        Voltar
      </button>
      <button
        type="button"
        onClick={onNext}
        disabled={busy}
        className="flex min-w-[8.5rem] items-center justify-center gap-[0.5rem] rounded-full bg-white px-[1.75rem] py-[0.65rem] text-[0.95rem] font-semibold text-planner shadow-[0_8px_24px_rgba(59,130,246,0.18)] transition-colors hover:bg-bright focus-visible:ring-2 focus-visible:ring-primary focus-visible:ring-offset-2 focus-visible:ring-offset-planner focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-60"
      >
        {busy && <Spinner />}
        {label}
      </button>
    </div>
  );
}
