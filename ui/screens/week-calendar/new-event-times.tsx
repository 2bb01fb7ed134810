import { useRef, useState } from "react";
import { ClockIcon } from "@/foundation/widgets/icons";
import { useOutsidePress } from "@/foundation/widgets/use-outside-press";
import type { Selection } from "@/planner/operations/new-event-operations";
import { withClockTime } from "./new-event-form";
import { clockTime } from "./time-text";

/** The selection's times as a button that turns into two time fields. */
export function NewEventTimes({
  selection,
  onChange,
}: {
  selection: Selection;
  onChange(selection: Selection): void;
}) {
  const line = useRef<HTMLDivElement>(null);
  // Editing belongs to the selection it started on: a changed selection shows the button again.
  const key = `${selection.start.getTime()}-${selection.end.getTime()}`;
  const [editedKey, setEditedKey] = useState<string | null>(null);
  const editing = editedKey === key;

  useOutsidePress(editing, [line], () => setEditedKey(null));

  const apply = (edge: "start" | "end", text: string) => {
    const date = withClockTime(selection[edge], text);
    if (date && date.getTime() !== selection[edge].getTime())
      onChange({ ...selection, [edge]: date });
  };

  const field = (edge: "start" | "end", label: string) => (
    <input
      type="time"
      aria-label={label}
      autoFocus={edge === "start"}
      defaultValue={clockTime(selection[edge])}
      onBlur={(event) => apply(edge, event.target.value)}
      onKeyDown={(event) => {
        if (event.key !== "Enter") return;
        event.preventDefault();
        event.currentTarget.blur();
      }}
      className="rounded border border-line bg-planner px-[0.35rem] py-[0.15rem] text-[0.85rem] text-ink"
    />
  );

  return (
    <div ref={line} className="flex items-center gap-[0.5rem] text-[0.85rem] text-soft">
      <ClockIcon />
      {editing ? (
        <>
          {field("start", "Início")}
          <span>—</span>
          {field("end", "Fim")}
        </>
      ) : (
        <button
          type="button"
          title="Clique para editar"
          onClick={() => setEditedKey(key)}
          className="cursor-pointer rounded px-[0.25rem] py-[0.1rem] hover:bg-white/10 hover:text-white"
        >
          {clockTime(selection.start)}—{clockTime(selection.end)}
        </button>
      )}
    </div>
  );
}
