import { useRef } from "react";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { CompletionToggle } from "@/foundation/widgets/completion-toggle";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PlayIcon, PlusIcon } from "@/foundation/widgets/icons";
import { InlineEditor } from "@/foundation/widgets/inline-editor";
import { CategoryChoices } from "@/planner/categories/category-choices";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { spokenItemName } from "@/planner/helpers/spoken-item-name";
import { RepeatMark } from "@/planner/recurrence/repeat-mark";
import { isTaskItem, type CalendarItem } from "@/planner/store/calendar-item";
import { useDayList, type TimeUnderEdit } from "./day-list-context";
import type { DayPartKey } from "./day-parts";
import { isEditable, isInProgress } from "./item-state";
import { ListMenu } from "./list-menu";
import { CATEGORY_MENU_HEIGHT } from "./menu-placement";
import { TaskComposer } from "./task-composer";
import { formatTime, type TimeEdge } from "./typed-time";

export interface ItemRowProps {
  item: CalendarItem;
  day: number;
  part: DayPartKey;
  index: number;
  /** The last row of its part: the drop line may sit under it. */
  lastInPart: boolean;
  /** The last row of the day has no line under it. */
  lastOfDay: boolean;
}

const TIME_TITLES: Record<TimeEdge, string> = {
  start: "Clique para mudar o horário de início",
  end: "Clique para mudar o horário de término",
};
const TIME_NAMES: Record<TimeEdge, string> = {
  start: "Horário de início",
  end: "Horário de término",
};

/** One entry of a part: title, times, category and the task's actions; open tasks can be dragged. */
export function ItemRow({ item, day, part, index, lastInPart, lastOfDay }: ItemRowProps) {
  const list = useDayList();
  const categoryRef = useRef<HTMLButtonElement>(null);
  const task = isTaskItem(item);
  const done = item.status === "Completed";
  const editable = isEditable(item);
  const running = isInProgress(item, list.now);
  const renaming = list.renamingId === item.id;
  const owner = `item:${item.id}`;
  const menuOpen = list.categoryMenus.openFor === owner;
  const composerHere =
    list.composer.place?.kind === "after" && list.composer.place.itemId === item.id;
  const { drag } = list;
  const target = drag.target;
  const lineAbove =
    target !== null && target.day === day && target.part === part && target.index === index;
  const lineBelow =
    lastInPart &&
    target !== null &&
    target.day === day &&
    target.part === part &&
    target.index === index + 1;

  const timeEditor = (edge: TimeEdge) => {
    const shown = formatTime(edge === "start" ? item.start : item.end);
    const edit: TimeUnderEdit = { itemId: item.id, edge };
    if (list.timeEdit?.itemId === item.id && list.timeEdit.edge === edge) {
      return (
        <InlineEditor
          initialValue={shown}
          inputMode="numeric"
          aria-label={TIME_NAMES[edge]}
          maxLength={5}
          onCommit={(text) => {
            list.endTimeEdit();
            list.retime(item, edit, text);
          }}
          onCancel={list.endTimeEdit}
          className="w-[3.2rem] rounded bg-surface px-[0.2rem] text-ink tabular-nums"
        />
      );
    }
    if (!editable) return <span className="tabular-nums">{shown}</span>;
    return (
      <button
        type="button"
        title={TIME_TITLES[edge]}
        onClick={() => list.startTimeEdit(edit)}
        className="cursor-pointer rounded px-[0.1rem] tabular-nums hover:bg-white/10 hover:text-white"
      >
        {shown}
      </button>
    );
  };

  const titleTone = done
    ? "text-muted-strong line-through"
    : running
      ? "text-primary-pale"
      : "text-ink";
  const dot = resolveCategoryColor(item.categoryId, item.type || "Geral", item.categoryColor);

  return (
    <li
      aria-label={spokenItemName(item)}
      data-item-id={item.id}
      draggable={editable && !renaming && !composerHere && list.timeEdit?.itemId !== item.id}
      onDragStart={(event) => drag.startDrag(item, event)}
      onDragEnd={drag.endDrag}
      onDragOver={(event) => drag.overRow(event, { day, part, index, id: item.id })}
      className={`group/item relative list-none ${lastOfDay ? "" : "border-b border-line/60"} ${
        drag.draggedId === item.id ? "opacity-40" : ""
      } ${editable ? "cursor-grab" : ""}`}
    >
      {lineAbove && <DropLine edge="top" />}
      <div
        className={`flex items-start gap-[0.6rem] ${list.single ? "py-[0.7rem]" : "py-[0.5rem]"}`}
      >
        <div className="min-w-0 flex-1">
          {renaming ? (
            <InlineEditor
              initialValue={item.title}
              aria-label="Nome da tarefa"
              onCommit={(text) => {
                list.endRename();
                list.rename(item, text);
              }}
              onCancel={list.endRename}
              className={`w-full font-display text-ink ${list.single ? "text-[1.1rem]" : "text-[0.95rem]"}`}
            />
          ) : (
            <span
              title={editable ? "Clique para renomear" : item.title}
              onClick={editable ? () => list.startRename(item.id) : undefined}
              className={`block truncate font-display ${list.single ? "text-[1.1rem]" : "text-[0.95rem]"} ${titleTone} ${editable ? "cursor-text" : ""}`}
            >
              {item.title}
            </span>
          )}
          <div
            className={`mt-[0.1rem] flex min-w-0 flex-wrap items-center gap-x-[0.35rem] text-muted ${list.single ? "text-[0.8rem]" : "text-[0.72rem]"}`}
          >
            <span className="flex shrink-0 items-center gap-[0.35rem]">
              {task && <ColorDot color={dot.accent} />}
              {item.repeatText && <RepeatMark text={item.repeatText} />}
              {timeEditor("start")}
              <span aria-hidden="true">→</span>
              {timeEditor("end")}
            </span>
            {task && (
              // In a narrow column the category moves under the times rather than shrink to a sliver.
              <span className="flex min-w-0 items-center gap-[0.35rem]">
                <span aria-hidden="true">·</span>
                {running ? (
                  <span className="text-primary-light">em foco agora</span>
                ) : (
                  <button
                    ref={categoryRef}
                    type="button"
                    title="Mudar categoria"
                    aria-haspopup="dialog"
                    aria-expanded={menuOpen}
                    onClick={() => list.categoryMenus.toggle(owner)}
                    className="max-w-[120px] cursor-pointer truncate rounded px-[0.1rem] hover:bg-white/10 hover:text-white"
                  >
                    {item.type}
                  </button>
                )}
              </span>
            )}
          </div>
        </div>
        {task && !item.isGoogleEvent && (
          // Wide enough apart, and large enough, to be hit without a precise pointer.
          <div className="flex shrink-0 items-center gap-[0.4rem] pt-[0.15rem]">
            {!done && (
              <div className="tour-reveal invisible flex items-center gap-[0.1rem] group-hover/item:visible group-focus-within/item:visible">
                <IconButton
                  label="Remover do dia (volta ao backlog)"
                  onClick={() => list.removeFromDay(item)}
                  className="h-[1.65rem] w-[1.65rem] text-danger-soft hover:text-danger"
                >
                  <CrossIcon size={11} />
                </IconButton>
                <IconButton
                  label="Iniciar tarefa"
                  data-onboarding-id={list.tourItemIds?.has(item.id) ? "task-play" : undefined}
                  onClick={() => list.start(item)}
                  className="h-[1.65rem] w-[1.65rem]"
                >
                  <PlayIcon size={12} />
                </IconButton>
              </div>
            )}
            <CompletionToggle
              completed={done}
              inProgress={running}
              onToggle={() => list.toggleCompletion(item)}
              className={list.single ? "h-[1.15rem] w-[1.15rem]" : ""}
            />
          </div>
        )}
      </div>
      {composerHere ? (
        <TaskComposer />
      ) : (
        <IconButton
          label="Criar tarefa logo após esta"
          tone="plain"
          onClick={() => list.composer.openAfter(item.id)}
          className="absolute bottom-0 left-1/2 z-[5] h-[1.1rem] w-[1.1rem] -translate-x-1/2 translate-y-1/2 rounded-full border border-line bg-surface text-muted opacity-0 group-hover/item:opacity-100 hover:border-primary hover:text-white focus-visible:opacity-100"
        >
          <PlusIcon size={10} />
        </IconButton>
      )}
      {lineBelow && <DropLine edge="bottom" />}
      {task && (
        <ListMenu
          open={menuOpen}
          anchorRef={categoryRef}
          viewRef={list.viewRef}
          wanted={CATEGORY_MENU_HEIGHT}
          onClose={list.categoryMenus.close}
          label="Categorias"
          role="dialog"
          className="w-[14rem] px-[0.25rem]"
        >
          <CategoryChoices
            categories={list.categories}
            editing={list.categoryMenus}
            place={owner}
            current={item.type}
            onChoose={(name) => list.changeCategory(item, name)}
          />
        </ListMenu>
      )}
    </li>
  );
}

/** The dashed line where a dragged task would land. */
function DropLine({ edge }: { edge: "top" | "bottom" }) {
  return (
    <div
      data-testid="drop-line"
      aria-hidden="true"
      className={`pointer-events-none absolute inset-x-0 border-t-2 border-dashed border-muted ${edge === "top" ? "-top-px" : "-bottom-px"}`}
    />
  );
}
