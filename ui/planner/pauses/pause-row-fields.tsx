import { TimePicker } from "@/foundation/widgets/time-picker";

export interface PauseRowFieldsProps {
  /** Position in the list, counted from 1, naming the row's time pickers. */
  number: number;
  name: string;
  start: string;
  end: string;
  onChange(changes: { name?: string; start?: string; end?: string }): void;
  onRemove(): void;
}

const ROW_PICKER = "text-[1.05rem] text-bright";

/**
 * One blocked window as a row: a borderless name field, its start and end, and a × that shows
 * while the row is hovered or focused.
 */
export function PauseRowFields({
  number,
  name,
  start,
  end,
  onChange,
  onRemove,
}: PauseRowFieldsProps) {
  return (
    <li className="group flex items-center gap-[0.6rem] rounded-xl border border-transparent px-[0.75rem] py-[0.45rem] transition-colors focus-within:border-line focus-within:bg-surface/60 hover:border-line hover:bg-surface/60">
      <input
        type="text"
        value={name}
        placeholder="Nome da pausa"
        aria-label="Nome da pausa"
        onChange={(event) => onChange({ name: event.target.value })}
        className="min-w-0 flex-1 border-0 bg-transparent text-[1rem] text-white outline-none placeholder:text-muted-strong"
      />
      <TimePicker
        label={`Início da pausa ${number}`}
        value={start}
        onChange={(value) => onChange({ start: value })}
        className={ROW_PICKER}
      />
      <span aria-hidden="true" className="text-line-strong">
        —
      </span>
      <TimePicker
        label={`Fim da pausa ${number}`}
        value={end}
        onChange={(value) => onChange({ end: value })}
        className={ROW_PICKER}
      />
      <button
        type="button"
        aria-label="Remover pausa"
        onClick={onRemove}
        className="flex h-[1.6rem] w-[1.6rem] shrink-0 items-center justify-center rounded-full text-muted opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100 hover:bg-white/10 hover:text-white focus-visible:opacity-100 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
      >
        ×
      </button>
    </li>
  );
}
