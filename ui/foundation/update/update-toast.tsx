import { useState } from "react";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import type { UpdateState } from "./update-state";
import { useAutoUpdate, type Updater } from "./use-auto-update";

/** The self-update's progress, bottom right of the main window; silent while nothing happens. */
export function UpdateToast({ updater }: { updater?: Updater }) {
  const state = useAutoUpdate(updater);
  const [dismissed, setDismissed] = useState(false);
  if (state.kind === "idle" || dismissed) return null;

  return (
    <div
      role="status"
      aria-live="polite"
      className="fixed right-[16px] bottom-[16px] z-[150] flex max-w-[24rem] items-start gap-[12px] rounded-[16px] border border-line/60 bg-planner/95 px-[16px] py-[12px] shadow-[0_10px_30px_rgba(0,0,0,0.45)] backdrop-blur-[12px]"
    >
      <UpdateText state={state} />
      {state.kind === "error" && (
        <button
          type="button"
          aria-label="Dispensar"
          onClick={() => setDismissed(true)}
          className="-mt-[2px] -mr-[4px] flex h-[24px] w-[24px] shrink-0 items-center justify-center rounded-full text-muted hover:bg-white/10 hover:text-white focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
        >
          <CrossIcon size={12} />
        </button>
      )}
    </div>
  );
}

function UpdateText({ state }: { state: Exclude<UpdateState, { kind: "idle" }> }) {
  switch (state.kind) {
    case "downloading":
      return (
        <div className="min-w-0">
          <p className="m-0 text-[14px] font-medium text-white">
            {state.progress >= 0 ? `Atualizando ${state.progress}%` : "Atualizando…"}
          </p>
          <p className="m-0 text-[12px] text-muted">Velmirano v{state.version}</p>
          <ProgressBar progress={state.progress} />
        </div>
      );
    case "ready":
      return (
        <div className="min-w-0">
          <p className="m-0 text-[14px] font-medium text-white">Reiniciando…</p>
          <p className="m-0 text-[12px] text-muted">Carregando a v{state.version}</p>
        </div>
      );
    case "error":
      return (
        <div className="min-w-0">
          <p className="m-0 text-[14px] font-medium text-danger-pale">Falha na atualização</p>
          <p className="m-0 max-w-[260px] text-[12px] break-words whitespace-normal text-muted">
            {state.message}
          </p>
        </div>
      );
  }
}

/** Full and pulsing while the package size is unknown (-1). */
function ProgressBar({ progress }: { progress: number }) {
  const unknown = progress < 0;
  return (
    <div
      role="progressbar"
      aria-label="Progresso da atualização"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={unknown ? undefined : progress}
      className="mt-[8px] h-[4px] w-[176px] overflow-hidden rounded-full bg-surface"
    >
      <div
        data-testid="update-progress-fill"
        className={`h-full rounded-full bg-primary transition-[width] duration-200 ease-out ${
          unknown ? "animate-update-pulse" : ""
        }`}
        style={{ width: `${unknown ? 100 : Math.min(100, progress)}%` }}
      />
    </div>
  );
}
