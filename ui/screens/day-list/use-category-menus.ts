import { useCallback, useState } from "react";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import { setDefaultCategory } from "@/planner/operations/category-operations";
import {
  renameCategoryFromList,
  setCategoryColorFromList,
} from "@/planner/operations/day-list-operations";
import type { OperationDeps } from "@/planner/operations/operation-deps";

interface CategoryEdit {
  /** The owner of the menu, a colon and the category id. */
  scope: string;
  draft: string;
}

/**
 * The category menus of the list: which one is open (an item's, by its id, or the composer's)
 * and the one category being edited in them.
 */
export function useCategoryMenus(
  deps: OperationDeps,
  categories: readonly Category[],
  tasks: readonly Task[],
  followRename: (from: string, to: string) => void,
) {
  const [openFor, setOpenFor] = useState<string | null>(null);
  const [editing, setEditing] = useState<CategoryEdit | null>(null);

  const close = useCallback(() => {
    setOpenFor(null);
    setEditing(null);
  }, []);

  return {
    openFor,
    toggle(owner: string) {
      setEditing(null);
      setOpenFor((current) => (current === owner ? null : owner));
    },
    close,
    editing,
    startEdit: (scope: string, category: Category) => setEditing({ scope, draft: category.name }),
    cancelEdit: () => setEditing(null),
    setDraft: (draft: string) =>
      setEditing((current) => (current ? { ...current, draft } : current)),
    commitRename(category: Category) {
      const draft = editing?.draft ?? "";
      setEditing(null);
      const from = category.name;
      void renameCategoryFromList(
        deps,
        category,
        draft,
        tasks,
        (name) => followRename(from, name),
        () => followRename(draft.trim(), from),
      );
    },
    pickColor: (category: Category, color: string) =>
      void setCategoryColorFromList(deps, category, color),
    toggleDefault: (category: Category, isDefault: boolean) =>
      void setDefaultCategory(deps, categories, category, isDefault),
  };
}

export type CategoryMenuControls = ReturnType<typeof useCategoryMenus>;
