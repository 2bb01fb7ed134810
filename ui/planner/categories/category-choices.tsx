import type { Category } from "@/api/records/category-records";
import { CategoryRow } from "./category-row";
import type { CategoryEditingControls } from "./use-category-editing";

export interface CategoryChoicesProps {
  categories: readonly Category[];
  /** The name of the current choice. */
  current: string;
  /** Whose rows these are ("composer", "item:ID", "task:ID", "manual"): their editing scope. */
  place: string;
  editing: CategoryEditingControls;
  onChoose(name: string): void;
}

/** The categories of a menu, each one chosen, renamed, coloured or made the default in place. */
export function CategoryChoices({
  categories,
  current,
  place,
  editing,
  onChoose,
}: CategoryChoicesProps) {
  const edit = editing.editing;
  return categories.map((category) => {
    const scopeKey = `${place}:${category.id}`;
    return (
      <CategoryRow
        key={category.id}
        category={category}
        isActive={category.name === current}
        scopeKey={scopeKey}
        editingScope={edit?.scope ?? null}
        nameDraft={edit?.draft ?? ""}
        onDraftChange={editing.setDraft}
        onSelect={() => onChoose(category.name)}
        onStartEdit={() => editing.startEdit(scopeKey, category)}
        onCancelEdit={editing.cancelEdit}
        onCommitRename={() => void editing.commitRename(category)}
        onPickColor={(color) => editing.pickColor(category, color)}
        onToggleDefault={(flag) => editing.toggleDefault(category, flag)}
      />
    );
  });
}
