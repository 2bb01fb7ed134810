import { useState } from "react";
import { MenuItem } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { parseDateField } from "@/planner/helpers/parse-date-field";

/**
 * "Outra data…" at the foot of a menu of dates: pressed, it becomes a date field with "Ok"; Enter
 * or "Ok" chooses the day typed, once it is a whole date.
 */
export function OtherDateItem({ onChoose }: { onChoose(day: Date): void }) {
  const [text, setText] = useState<string | null>(null);
  const choose = () => {
    const day = text ? parseDateField(text) : undefined;
    if (day) onChoose(day);
  };
  if (text === null) return <MenuItem onClick={() => setText("")}>Outra data…</MenuItem>;
  return (
    <div className="flex items-center gap-[0.4rem] px-[0.6rem] py-[0.3rem]">
      <input
        type="date"
        aria-label="Outra data"
        autoFocus
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter") return;
          event.preventDefault();
          choose();
        }}
        className="min-w-0 flex-1 rounded border border-line bg-planner px-[0.4rem] py-[0.2rem] text-[0.8rem] text-ink [color-scheme:dark]"
      />
      <PillButton size="sm" tone="primary" disabled={!text} onClick={choose}>
        Ok
      </PillButton>
    </div>
  );
}
