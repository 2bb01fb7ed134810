import { useRef } from "react";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { ChevronDownIcon } from "@/foundation/widgets/icons";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { CategoryMenu } from "./category-menu";
import { formatDuration } from "./duration";
import { DurationMenu } from "./duration-menu";
import { useTaskPanel } from "./panel-context";
import { sameMenu } from "./panel-menus";

const codeUnitOrder = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The quick-add line: a title, its length and, in the bottom row, the category it goes into. */
export function AddTaskRow({ bottom }: { bottom: boolean }) {
  const panel = useTaskPanel();
  const { quickAdd, categories, tasks } = panel;
  const { entry } = quickAdd;
  const estimateRef = useRef<HTMLButtonElement>(null);
  const categoryRef = useRef<HTMLButtonElement>(null);
  const row = useRef<HTMLDivElement>(null);
  const title = useRef<HTMLInputElement>(null);
  const estimateOpen = sameMenu(panel.menu, { kind: "entry-estimate" });
  const categoryOpen = sameMenu(panel.menu, { kind: "bottom-category" });

  const chosen = categories.find((category) => category.name === entry.bottomCategory);
  const dot = resolveCategoryColor(chosen?.id, entry.bottomCategory, chosen?.color).accent;
  const categoryNames = new Set(categories.map((category) => category.name));
  const groups = [...new Set(tasks.map((task) => task.group).filter((name) => name !== ""))].sort(
    codeUnitOrder,
  );
  const plainNames = groups
    .filter((name) => !categoryNames.has(name))
    .map((name) => ({ name, color: resolveCategoryColor(null, name).accent }));
  const listedCategories = groups
    .map((name) => categories.find((category) => category.name === name))
    .filter((category) => category !== undefined);

  // Focus moving to the entry's own buttons or menus is not leaving the entry.
  const ownsFocus = (target: EventTarget | null) =>
    target instanceof Node &&
    (row.current?.contains(target) || document.querySelector("[data-side]")?.contains(target));

  return (
    <div
      ref={row}
      className="mt-[0.25rem] flex items-center gap-[0.35rem] rounded-lg border border-line bg-white/[0.04] px-[0.5rem] py-[0.35rem]"
    >
      <input
        ref={title}
        autoFocus
        value={entry.title}
        placeholder="Nome da nova tarefa..."
        aria-label="Nome da nova tarefa"
        onChange={(event) => quickAdd.setTitle(event.target.value)}
        onFocus={quickAdd.cancelLeave}
        onKeyDown={(event) => {
          if (event.key === "Enter" && entry.title.trim() !== "") {
            event.preventDefault();
            quickAdd.submit();
          } else if (event.key === "Escape") {
            event.preventDefault();
            quickAdd.closeAll();
          }
        }}
        onBlur={(event) => {
          if (!ownsFocus(event.relatedTarget)) quickAdd.leave();
        }}
        className="min-w-0 flex-1 bg-transparent text-[0.85rem] text-ink outline-none placeholder:text-muted-strong"
      />
      {bottom && (
        <button
          ref={categoryRef}
          type="button"
          title="Selecionar categoria"
          onClick={() => panel.toggleMenu({ kind: "bottom-category" })}
          className="flex cursor-pointer items-center gap-[0.3rem] rounded px-[0.3rem] py-[0.1rem] text-[0.75rem] text-muted hover:bg-white/10 hover:text-white"
        >
          <ColorDot color={dot} />
          <span className="max-w-[80px] truncate">{entry.bottomCategory}</span>
          <ChevronDownIcon size={11} />
        </button>
      )}
      <button
        ref={estimateRef}
        type="button"
        aria-label={`Duração: ${entry.type === "quick" ? "5 min" : formatDuration(entry.estimate)}`}
        onClick={() => panel.toggleMenu({ kind: "entry-estimate" })}
        className="flex cursor-pointer items-center gap-[0.2rem] rounded px-[0.3rem] py-[0.1rem] text-[0.75rem] whitespace-nowrap text-muted hover:bg-white/10 hover:text-white"
      >
        {entry.type === "quick" ? "5 min" : formatDuration(entry.estimate)}
        <ChevronDownIcon size={11} />
      </button>
      {bottom && (
        <IconButton label="Cancelar" onClick={quickAdd.closeAll} className="h-[1.4rem] w-[1.4rem]">
          <CrossIcon size={11} />
        </IconButton>
      )}
      <DurationMenu
        open={estimateOpen}
        anchorRef={estimateRef}
        type={entry.type}
        minutes={entry.estimate}
        prefer="above"
        onChoose={(choice) => {
          quickAdd.setEstimate(choice.type, choice.minutes);
          panel.closeMenus();
          title.current?.focus();
        }}
        onClose={panel.closeMenus}
      />
      {bottom && (
        <CategoryMenu
          open={categoryOpen}
          anchorRef={categoryRef}
          categories={listedCategories}
          current={entry.bottomCategory}
          place="manual"
          editing={panel.categoryEditing}
          extraNames={plainNames}
          onChoose={(name) => {
            quickAdd.setBottomCategory(name);
            panel.closeMenus();
            title.current?.focus();
          }}
          onClose={panel.closeMenus}
          newPlaceholder="+ Nova categoria"
        />
      )}
    </div>
  );
}
