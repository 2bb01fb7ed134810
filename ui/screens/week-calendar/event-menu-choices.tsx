import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { MenuHeading, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { quickDateOptions } from "@/planner/helpers/quick-date-options";
import { RepeatItems, type RepeatItemsProps } from "@/planner/recurrence/repeat-items";
import { OtherDateItem } from "@/planner/scheduling/other-date-item";
import { opensUpward } from "./menu-placement";

/**
 * A small list under the menu's action row; when it would end closer than 8 px to the window's
 * foot it opens above the row instead.
 */
function ChoiceList({
  label,
  width,
  children,
}: {
  label: string;
  width: string;
  children: ReactNode;
}) {
  const list = useRef<HTMLDivElement>(null);
  const [upward, setUpward] = useState(false);
  useLayoutEffect(() => {
    const element = list.current;
    if (element && opensUpward(element.getBoundingClientRect().bottom, window.innerHeight)) {
      setUpward(true);
    }
  }, []);
  return (
    <div
      ref={list}
      role="menu"
      aria-label={label}
      data-side={upward ? "above" : "below"}
      className={`absolute left-1/2 z-10 -translate-x-1/2 rounded-lg border border-line bg-surface py-[0.25rem] shadow-xl ${width} ${
        upward ? "bottom-full mb-[0.35rem]" : "top-full mt-[0.35rem]"
      }`}
    >
      {children}
    </div>
  );
}

export function DeleteChoices({ onSchedule, onTask }: { onSchedule?(): void; onTask(): void }) {
  return (
    <ChoiceList label="Excluir" width="min-w-[220px]">
      {onSchedule && <MenuItem onClick={onSchedule}>Excluir agendamento</MenuItem>}
      <MenuItem tone="danger" onClick={onTask}>
        Excluir tarefa e agendamento
      </MenuItem>
    </ChoiceList>
  );
}

/** "Reagendar para": the quick dates, or a date typed in. */
export function RescheduleChoices({ now, onChoose }: { now: Date; onChoose(day: Date): void }) {
  return (
    <ChoiceList label="Reagendar para" width="min-w-[200px]">
      <MenuHeading>Reagendar para</MenuHeading>
      {quickDateOptions(now).map((option) => (
        <MenuItem key={option.key} onClick={() => onChoose(option.date)}>
          {option.label}
        </MenuItem>
      ))}
      <MenuSeparator />
      <OtherDateItem onChoose={onChoose} />
    </ChoiceList>
  );
}

/** "Repetir": the presets for the entry's day and the custom editor. */
export function RepeatChoices(props: RepeatItemsProps) {
  return (
    <ChoiceList label="Repetir" width="min-w-[220px]">
      <RepeatItems {...props} />
    </ChoiceList>
  );
}
