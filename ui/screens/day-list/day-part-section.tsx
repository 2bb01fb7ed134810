import { PlusIcon } from "@/foundation/widgets/icons";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { useDayList } from "./day-list-context";
import type { DayPart } from "./day-parts";
import { ItemRow } from "./item-row";
import { TaskComposer } from "./task-composer";

export interface DayPartSectionProps {
  day: Date;
  part: DayPart;
  items: readonly CalendarItem[];
  /** The id of the day's last item, which has no line under it. */
  lastOfDay: string | null;
}

/** Morning, afternoon or night of one day: its header, its items and its composer. */
export function DayPartSection({ day, part, items, lastOfDay }: DayPartSectionProps) {
  const list = useDayList();
  const { composer, drag } = list;
  const dayKey = day.getTime();
  const composerHere =
    composer.place?.kind === "part" &&
    composer.place.day === dayKey &&
    composer.place.part === part.key;
  const targeted = drag.target?.day === dayKey && drag.target.part === part.key;

  return (
    <section aria-label={part.label} className="flex flex-col">
      <button
        type="button"
        title={`Nova tarefa (${part.label})`}
        onClick={() => composer.openPart(day, part.key)}
        className="group/part flex cursor-pointer items-center gap-[0.45rem] self-start rounded px-[0.15rem] py-[0.1rem] text-[0.7rem] font-semibold tracking-[0.12em] text-muted uppercase hover:text-white"
      >
        <span>{part.label}</span>
        <span className="font-normal text-muted-strong">{items.length}</span>
        <span className="opacity-0 transition-opacity group-hover/part:opacity-100">
          <PlusIcon size={11} />
        </span>
      </button>
      {items.length === 0 && !composerHere ? (
        <button
          type="button"
          onClick={() => composer.openPart(day, part.key)}
          onDragOver={(event) => drag.overEmptyPart(event, dayKey, part.key)}
          onDrop={drag.drop}
          className={`mt-[0.35rem] flex cursor-pointer items-center gap-[0.5rem] rounded-lg px-[0.5rem] py-[0.5rem] text-left text-[0.82rem] transition-colors ${
            targeted
              ? "bg-primary/10 text-white ring-1 ring-primary/60"
              : "text-muted-strong hover:bg-white/5 hover:text-muted"
          }`}
        >
          <span className="flex h-[1.1rem] w-[1.1rem] items-center justify-center rounded-full border border-current">
            <PlusIcon size={10} />
          </span>
          Adicionar tarefa
        </button>
      ) : (
        <ul
          onDragOver={drag.overArea}
          onDrop={drag.drop}
          className="m-0 mt-[0.15rem] flex flex-col p-0 pb-[0.35rem]"
        >
          {items.map((item, index) => (
            <ItemRow
              key={item.id}
              item={item}
              day={dayKey}
              part={part.key}
              index={index}
              lastInPart={index === items.length - 1}
              lastOfDay={item.id === lastOfDay}
            />
          ))}
          {composerHere && (
            <li className="list-none">
              <TaskComposer />
            </li>
          )}
        </ul>
      )}
    </section>
  );
}
