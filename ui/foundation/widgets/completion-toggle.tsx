import { CheckIcon } from "./icons";

export interface CompletionToggleProps {
  completed: boolean;
  /** An open task running now: a blue ring instead of the grey one. */
  inProgress?: boolean;
  onToggle: () => void;
  disabled?: boolean;
  className?: string;
}

/** The round check of a task: an empty ring while open, filled green with a check when done. */
export function CompletionToggle({
  completed,
  inProgress = false,
  onToggle,
  disabled,
  className = "",
}: CompletionToggleProps) {
  const label = completed ? "Desmarcar como concluída" : "Marcar como concluída";
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      disabled={disabled}
      onClick={(event) => {
        event.stopPropagation();
        onToggle();
      }}
      className={`flex h-[1rem] w-[1rem] shrink-0 cursor-pointer items-center justify-center rounded-full border transition-colors focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${
        completed
          ? "border-success bg-success text-white"
          : inProgress
            ? "border-primary hover:border-success"
            : "border-muted-strong hover:border-success"
      } ${className}`}
    >
      {completed && <CheckIcon size={10} />}
    </button>
  );
}
