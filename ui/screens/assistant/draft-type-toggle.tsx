import type { TaskType } from "@/api/records/task-records";

const TONES: Record<TaskType, string> = {
  quick: "bg-palette-yellow/15 text-palette-yellow hover:bg-palette-yellow/25",
  standard: "bg-palette-blue/15 text-primary-pale hover:bg-palette-blue/25",
};

// What a person reads; the values sent stay the record's own.
const WORDS: Record<TaskType, string> = { quick: "Rápida", standard: "Normal" };

/** A draft's type, in a word; a click switches it and leaves the estimate alone. */
export function DraftTypeToggle({
  value,
  onChange,
}: {
  value: TaskType;
  onChange(type: TaskType): void;
}) {
  return (
    <button
      type="button"
      title="Alternar tipo"
      onClick={() => onChange(value === "quick" ? "standard" : "quick")}
      className={`inline-flex h-[1.6rem] shrink-0 cursor-pointer items-center rounded-md px-[0.5rem] text-[0.75rem] font-medium ${TONES[value]}`}
    >
      {WORDS[value]}
    </button>
  );
}
