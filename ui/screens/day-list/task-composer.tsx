import { useEffect, useRef, type MouseEvent } from "react";
import { ColorDot } from "@/foundation/widgets/color-dot";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import {
  DURATION_CHOICES,
  formatDuration,
  isCurrentChoice,
} from "@/planner/helpers/duration-choices";
import { CategoryChoices } from "@/planner/categories/category-choices";
import { resolveCategoryColor } from "@/planner/helpers/category-palette";
import { useDayList } from "./day-list-context";
import { ListMenu } from "./list-menu";
import { DURATION_MENU_HEIGHT, CATEGORY_MENU_HEIGHT } from "./menu-placement";

// Buttons of the composer leave the keyboard focus in its title field.
const keepFocus = (event: MouseEvent) => event.preventDefault();

/** The new-task line of a part or of the space after an item. */
export function TaskComposer() {
  const list = useDayList();
  const { composer, categories } = list;
  const durationRef = useRef<HTMLButtonElement>(null);
  const categoryRef = useRef<HTMLButtonElement>(null);
  const { titleRef } = composer;

  useEffect(() => {
    titleRef.current?.focus({ preventScroll: false });
  }, [titleRef]);

  const current = categories.find((category) => category.name === composer.category);
  const dot = resolveCategoryColor(current?.id, composer.category, current?.color).accent;

  return (
    <div
      data-testid="task-composer"
      className="my-[0.35rem] rounded-lg border border-line bg-surface/70 px-[0.7rem] py-[0.5rem]"
    >
      <div className="flex items-center gap-[0.4rem]">
        <input
          ref={titleRef}
          value={composer.title}
          placeholder="Nome da nova tarefa..."
          aria-label="Nome da nova tarefa"
          onChange={(event) => composer.setTitle(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              composer.submit();
            } else if (event.key === "Escape") {
              event.preventDefault();
              event.stopPropagation();
              if (composer.menu) composer.closeMenu();
              else composer.close();
            }
          }}
          onBlur={composer.leaveTitle}
          className={`min-w-0 flex-1 bg-transparent font-display text-ink outline-none placeholder:text-muted-strong ${list.single ? "text-[1.05rem]" : "text-[0.95rem]"}`}
        />
        <IconButton
          label="Cancelar"
          onMouseDown={keepFocus}
          onClick={composer.close}
          className="h-[1.4rem] w-[1.4rem]"
        >
          <CrossIcon size={11} />
        </IconButton>
      </div>
      <div className="mt-[0.25rem] flex items-center gap-[0.4rem] text-[0.75rem] text-muted">
        <button
          ref={durationRef}
          type="button"
          title="Duração"
          aria-haspopup="menu"
          aria-expanded={composer.menu === "duration"}
          onMouseDown={keepFocus}
          onClick={() => composer.toggleMenu("duration")}
          className="cursor-pointer rounded px-[0.2rem] hover:bg-white/10 hover:text-white"
        >
          {composer.type === "quick" ? "5 min" : formatDuration(composer.minutes)}
        </button>
        <span aria-hidden="true">·</span>
        <button
          ref={categoryRef}
          type="button"
          title="Categoria"
          aria-haspopup="dialog"
          aria-expanded={composer.menu === "category"}
          onMouseDown={keepFocus}
          onClick={() => composer.toggleMenu("category")}
          className="flex min-w-0 cursor-pointer items-center gap-[0.3rem] rounded px-[0.2rem] hover:bg-white/10 hover:text-white"
        >
          <ColorDot color={dot} />
          <span className="max-w-[100px] truncate">{composer.category}</span>
        </button>
      </div>

      <ListMenu
        open={composer.menu === "duration"}
        anchorRef={durationRef}
        viewRef={list.viewRef}
        wanted={DURATION_MENU_HEIGHT}
        onClose={composer.closeMenu}
        label="Duração"
        className="min-w-[7rem]"
      >
        {DURATION_CHOICES.map((choice) => (
          <MenuItem
            key={choice.label}
            checked={isCurrentChoice(choice, composer.type, composer.minutes)}
            onMouseDown={keepFocus}
            onClick={() => composer.chooseDuration(choice)}
          >
            {choice.label}
          </MenuItem>
        ))}
      </ListMenu>

      <ListMenu
        open={composer.menu === "category"}
        anchorRef={categoryRef}
        viewRef={list.viewRef}
        wanted={CATEGORY_MENU_HEIGHT}
        onClose={() => {
          list.categoryMenus.cancelEdit();
          composer.closeMenu();
        }}
        label="Categorias"
        role="dialog"
        className="w-[14rem] px-[0.25rem]"
      >
        <CategoryChoices
          categories={categories}
          editing={list.categoryMenus}
          place="composer"
          current={composer.category}
          onChoose={composer.chooseCategory}
        />
        {categories.length > 0 && <MenuSeparator />}
        <input
          value={composer.newCategory}
          placeholder="+ Nova categoria"
          aria-label="Nova categoria"
          onChange={(event) => composer.setNewCategory(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== "Enter") return;
            event.preventDefault();
            const name = composer.newCategory.trim();
            if (name !== "") composer.chooseCategory(name);
          }}
          className="mx-[0.35rem] my-[0.25rem] w-[calc(100%-0.7rem)] rounded border border-line bg-planner px-[0.5rem] py-[0.25rem] text-[0.8rem] text-ink outline-none focus:border-primary"
        />
      </ListMenu>
    </div>
  );
}
