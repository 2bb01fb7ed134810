import { useRef, useState } from "react";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { CompletionToggle } from "@/foundation/widgets/completion-toggle";
import { IconButton } from "@/foundation/widgets/icon-button";
import {
  CalendarIcon,
  CommentIcon,
  PlayIcon,
  RepeatIcon,
  SwapIcon,
} from "@/foundation/widgets/icons";
import { InlineEditor } from "@/foundation/widgets/inline-editor";
import { Menu } from "@/foundation/widgets/menu";
import { RepeatMark } from "@/planner/recurrence/repeat-mark";
import { RepeatItems } from "@/planner/recurrence/repeat-items";
import { dayOfTask } from "@/planner/recurrence/use-repeat-flow";
import { CategoryMenu } from "./category-menu";
import { durationLabel, taskMinutes } from "./duration";
import { DurationMenu } from "./duration-menu";
import { useTaskPanel } from "./panel-context";
import { sameMenu } from "./panel-menus";
import type { PanelEntry } from "./panel-sections";
import { startLabel } from "./row-meta";
import { ScheduleMenu } from "./schedule-menu";

/** One task of the panel: its title, length and actions; an open row can be dragged. */
export function TaskRow({ entry, today }: { entry: PanelEntry; today: Date }) {
  const panel = useTaskPanel();
  const { task, item } = entry;
  const done = item.status === "Completed";
  const [renaming, setRenaming] = useState(false);
  const durationRef = useRef<HTMLButtonElement>(null);
  const scheduleRef = useRef<HTMLButtonElement>(null);
  const categoryRef = useRef<HTMLButtonElement>(null);
  const repeatRef = useRef<HTMLButtonElement>(null);
  const repeatText = panel.repeatText(entry);
  const menuOpen = (kind: "duration" | "category" | "schedule" | "repeat") =>
    sameMenu(panel.menu, { kind, taskId: task.id });
  const dragged = panel.draggingTask?.id === task.id;
  const commentOpen = panel.openComment === task.id && item.comment;

  return (
    <li
      draggable={!done && !renaming}
      onDragStart={(event) => panel.startDrag(entry, event)}
      onDragEnd={panel.endDrag}
      aria-label={item.title}
      className={`group/task flex items-start gap-[0.5rem] rounded-lg px-[0.6rem] py-[0.45rem] transition-colors ${
        done ? "bg-white/[0.02]" : "cursor-grab bg-white/[0.05] hover:bg-white/[0.09]"
      } ${dragged ? "opacity-50" : ""}`}
    >
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-[0.35rem]">
          {renaming ? (
            <InlineEditor
              initialValue={item.title}
              aria-label="Nome da tarefa"
              onCommit={(text) => {
                setRenaming(false);
                panel.rename(entry, text);
              }}
              onCancel={() => setRenaming(false)}
              className="w-full font-display text-[0.95rem] text-ink"
            />
          ) : (
            <span
              title={done ? undefined : "Clique para renomear"}
              onClick={() => !done && setRenaming(true)}
              className={`truncate font-display text-[0.95rem] ${
                done ? "text-muted-strong line-through" : "cursor-text text-ink"
              }`}
            >
              {item.title}
            </span>
          )}
          {repeatText && <RepeatMark text={repeatText} />}
          {item.comment && (
            <IconButton
              label="Ver comentário"
              aria-expanded={Boolean(commentOpen)}
              onClick={() => panel.toggleComment(task.id)}
              className="h-[1.2rem] w-[1.2rem]"
            >
              <CommentIcon size={12} />
            </IconButton>
          )}
        </div>
        {commentOpen && (
          <p
            className={`m-0 mt-[0.2rem] text-[0.78rem] whitespace-pre-line text-muted ${done ? "line-through" : ""}`}
          >
            {item.comment}
          </p>
        )}
        <div className="mt-[0.1rem] flex items-center gap-[0.35rem] text-[0.75rem] text-muted">
          {task.schedule && (
            <>
              <span>{startLabel(item.start, today)}</span>
              <span>•</span>
            </>
          )}
          <button
            ref={durationRef}
            type="button"
            disabled={done}
            title={done ? undefined : "Clique para editar duração"}
            onClick={() => panel.toggleMenu({ kind: "duration", taskId: task.id })}
            className="cursor-pointer rounded px-[0.15rem] hover:text-white disabled:cursor-default disabled:hover:text-muted"
          >
            {durationLabel(task)}
          </button>
          {!done && !task.schedule && (
            <span className="hidden items-center gap-[0.35rem] group-hover/task:flex group-focus-within/task:flex">
              <span>•</span>
              <IconButton
                ref={scheduleRef}
                label="Agendar no calendário"
                onClick={() => panel.toggleMenu({ kind: "schedule", taskId: task.id })}
                className="h-[1.2rem] w-[1.2rem]"
              >
                <CalendarIcon size={12} />
              </IconButton>
            </span>
          )}
        </div>
      </div>
      {!done && (
        // Hidden, not transparent: a transparent group is still painted, and with hundreds of
        // rows the browser spent much of every frame of the week grid composing them. Hidden
        // buttons take no focus, so focus anywhere in the row shows them as a hover does.
        <div className="tour-reveal invisible flex items-center gap-[0.15rem] group-hover/task:visible group-focus-within/task:visible">
          <IconButton
            ref={categoryRef}
            label="Alterar categoria"
            onClick={() => panel.toggleMenu({ kind: "category", taskId: task.id })}
            className="h-[1.5rem] w-[1.5rem]"
          >
            <SwapIcon size={13} />
          </IconButton>
          <IconButton
            ref={repeatRef}
            label="Repetir"
            aria-expanded={menuOpen("repeat")}
            onClick={() => panel.toggleMenu({ kind: "repeat", taskId: task.id })}
            className="h-[1.5rem] w-[1.5rem]"
          >
            <RepeatIcon size={13} />
          </IconButton>
          <IconButton
            label="Iniciar tarefa"
            onClick={() => panel.start(entry)}
            className="h-[1.5rem] w-[1.5rem]"
          >
            <PlayIcon size={13} />
          </IconButton>
          <IconButton
            label="Deletar tarefa"
            onClick={() => panel.remove(entry)}
            className="h-[1.5rem] w-[1.5rem] hover:text-danger"
          >
            <CrossIcon size={12} />
          </IconButton>
        </div>
      )}
      <CompletionToggle
        completed={done}
        onToggle={() => panel.toggleCompletion(entry)}
        className="mt-[0.2rem]"
      />
      {/* Mounted only while open: the panel draws hundreds of rows, and redraws them all often. */}
      {!done && menuOpen("duration") && (
        <DurationMenu
          open
          anchorRef={durationRef}
          type={task.type}
          minutes={taskMinutes(task)}
          prefer="below"
          onChoose={(choice) => panel.setDuration(entry, choice)}
          onClose={panel.closeMenus}
        />
      )}
      {menuOpen("schedule") && (
        <ScheduleMenu
          open
          anchorRef={scheduleRef}
          onChoose={(day) => panel.schedule(entry, day)}
          onClose={panel.closeMenus}
        />
      )}
      {!done && menuOpen("repeat") && (
        <Menu
          open
          anchorRef={repeatRef}
          label="Repetir"
          prefer="below"
          align="end"
          onClose={panel.closeMenus}
          className="min-w-[14rem]"
        >
          <RepeatItems
            day={dayOfTask(task, today)}
            current={panel.repeatCurrent(entry)}
            onPreset={(rule) => panel.repeatPreset(entry, rule)}
            onCustom={() => panel.repeatCustom(entry)}
          />
        </Menu>
      )}
      {menuOpen("category") && (
        <CategoryMenu
          open
          anchorRef={categoryRef}
          categories={panel.categories}
          current={item.type}
          place={`task:${task.id}`}
          editing={panel.categoryEditing}
          onChoose={(name) => panel.changeCategory(entry, name)}
          onClose={panel.closeMenus}
          newPlaceholder="Nova categoria..."
        />
      )}
    </li>
  );
}
