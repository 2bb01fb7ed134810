import { useCallback, useState } from "react";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import {
  categoryRenameTarget,
  renameCategory,
  setCategoryColor,
  setDefaultCategory,
} from "../operations/category-operations";
import {
  renameCategoryFromList,
  setCategoryColorFromList,
} from "../operations/day-list-operations";
import type { OperationDeps } from "../operations/operation-deps";

export interface CategoryEdit {
  /** Where the name is edited: the owner of the row, a colon and the category id. */
  scope: string;
  draft: string;
  /** Why the last rename was refused, shown beside the reopened field. */
  error: string | null;
}

export interface CategoryEditingOptions {
  /**
   * Set by a list whose menus close on a commit: a refused rename is told in a notice instead of
   * reopening its field, and `onRename` lets the list's own choice follow the name as it is
   * applied and as it is taken back.
   */
  fromList?: { onRename(from: string, to: string): void };
}

/**
 * A screen's category menus: which one is open (a menu or a colour picker, by a key of the
 * screen's choosing), the one category name being edited in them, and the changes they make.
 */
export function useCategoryEditing(
  deps: OperationDeps,
  categories: readonly Category[],
  tasks: readonly Task[],
  { fromList }: CategoryEditingOptions = {},
) {
  const [openFor, setOpenFor] = useState<string | null>(null);
  const [editing, setEditing] = useState<CategoryEdit | null>(null);

  const toggle = useCallback((key: string) => {
    setEditing(null);
    setOpenFor((current) => (current === key ? null : key));
  }, []);
  const close = useCallback(() => {
    setOpenFor(null);
    setEditing(null);
  }, []);
  const startEdit = useCallback(
    (scope: string, category: Category) => setEditing({ scope, draft: category.name, error: null }),
    [],
  );
  const cancelEdit = useCallback(() => setEditing(null), []);
  const setDraft = useCallback(
    (draft: string) => setEditing((current) => (current ? { ...current, draft } : current)),
    [],
  );

  const onRename = fromList?.onRename;
  const commitRename = useCallback(
    async (category: Category, draft = editing?.draft ?? "") => {
      const scope = editing?.scope;
      setEditing(null);
      if (onRename) {
        const from = category.name;
        await renameCategoryFromList(
          deps,
          category,
          draft,
          tasks,
          (name) => onRename(from, name),
          () => onRename(draft.trim(), from),
        );
        return;
      }
      const name = categoryRenameTarget(category, draft);
      if (name === null || scope === undefined) return;
      const error = await renameCategory(deps, category, name, tasks);
      if (error) setEditing({ scope, draft: name, error });
    },
    [deps, editing, tasks, onRename],
  );

  const listed = Boolean(fromList);
  const pickColor = useCallback(
    (category: Category, color: string) =>
      void (listed
        ? setCategoryColorFromList(deps, category, color)
        : setCategoryColor(deps, category, color)),
    [deps, listed],
  );

  const toggleDefault = useCallback(
    (category: Category, isDefault: boolean) =>
      void setDefaultCategory(deps, categories, category, isDefault),
    [deps, categories],
  );

  return {
    openFor,
    toggle,
    close,
    editing,
    startEdit,
    cancelEdit,
    setDraft,
    commitRename,
    pickColor,
    toggleDefault,
  };
}

export type CategoryEditingControls = ReturnType<typeof useCategoryEditing>;
