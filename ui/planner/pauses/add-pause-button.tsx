/** The text button under a list of pauses that appends an empty one. */
export function AddPauseButton({ onAdd, className = "" }: { onAdd(): void; className?: string }) {
  return (
    <button
      type="button"
      onClick={onAdd}
      className={`rounded text-[0.93rem] text-primary-light transition-colors hover:text-primary-pale focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none ${className}`}
    >
      + Adicionar pausa
    </button>
  );
}
