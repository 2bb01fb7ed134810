import { CategoryRow } from "@/planner/categories/category-row";
import { useDayList } from "./day-list-context";

export interface CategoryListProps {
  /** Whose menu this is: "composer" or "item:" and the item's id. */
  owner: string;
  /** The name of the current choice. */
  current: string;
  onChoose(name: string): void;
}

/** The categories of a list menu, each one chosen, renamed, coloured or made the default in place. */
export function CategoryList({ owner, current, onChoose }: CategoryListProps) {
  const { categories, categoryMenus: menus } = useDayList();
  const scope = menus.editing?.scope ?? null;
  return categories.map((category) => {
    const scopeKey = `${owner}:${category.id}`;
    return (
      <CategoryRow
        key={category.id}
        category={category}
        isActive={category.name === current}
        scopeKey={scopeKey}
        editingScope={scope}
        nameDraft={menus.editing?.draft ?? ""}
        onDraftChange={menus.setDraft}
        onSelect={() => onChoose(category.name)}
        onStartEdit={() => menus.startEdit(scopeKey, category)}
        onCancelEdit={menus.cancelEdit}
        onCommitRename={() => menus.commitRename(category)}
        onPickColor={(color) => menus.pickColor(category, color)}
        onToggleDefault={(flag) => menus.toggleDefault(category, flag)}
      />
    );
  });
}
