import { PlayIcon } from "@/foundation/widgets/icons";

/** The large play button shown while an entry of the calendar is running now. */
export function ActiveTaskButton({ title, onStart }: { title: string; onStart(): void }) {
  return (
    <button
      type="button"
      title={`Iniciar tarefa em andamento: ${title}`}
      aria-label="Iniciar tarefa em andamento"
      onClick={onStart}
      className="flex h-[2.4rem] w-[2.4rem] shrink-0 cursor-pointer items-center justify-center rounded-full bg-primary text-white shadow-lg transition-colors hover:bg-primary-hover focus-visible:ring-2 focus-visible:ring-white focus-visible:outline-none"
    >
      <PlayIcon size={18} />
    </button>
  );
}
