import { IconButton } from "@/foundation/widgets/icon-button";

/** The top of every focus-window card: the handle that moves the window, and its close button. */
export function TimerTitleBar({ onClose }: { onClose: () => void }) {
  return (
    <div
      data-window-drag=""
      title="Arraste para mover"
      className="flex h-[1.75rem] shrink-0 cursor-move items-center justify-between border-b border-white/10 bg-black/20 pr-[0.35rem] pl-[0.75rem] select-none"
    >
      <span className="text-[0.65rem] font-semibold tracking-[0.14em] text-muted uppercase">
        timer
      </span>
      <IconButton
        label="Fechar"
        data-onboarding-id="task-window-close"
        onClick={onClose}
        className="h-[1.25rem] w-[1.25rem] text-[1rem] leading-none"
      >
        ×
      </IconButton>
    </div>
  );
}
