import { useCallback, useState } from "react";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import {
  categoryRenameTarget,
  renameCategory,
  setCategoryColor,
  setDefaultCategory,
} from "@/planner/operations/category-operations";
import type { OperationDeps } from "@/planner/operations/operation-deps";

export interface CategoryEditing {
  /** Where the name is edited: "backlog:ID", "overdue:ID", "task:TASK:ID" or "manual:ID". */
  scope: string;
  draft: string;
  error: string | null;
}

/** The panel's one category name editor and its one colour picker. */
export function useCategoryEditing(
  deps: OperationDeps,
  categories: readonly Category[],
  tasks: readonly Task[],
) {
  const [editing, setEditing] = useState<CategoryEditing | null>(null);
  const [colorPicker, setColorPicker] = useState<string | null>(null);

  const startEdit = useCallback(
    (scope: string, category: Category) => setEditing({ scope, draft: category.name, error: null }),
    [],
  );
  const cancelEdit = useCallback(() => setEditing(null), []);
  const setDraft = useCallback(
    (draft: string) => setEditing((current) => (current ? { ...current, draft } : current)),
    [],
  );

  const commitRename = useCallback(
    async (category: Category, draft: string) => {
      const scope = editing?.scope;
      const name = categoryRenameTarget(category, draft);
      setEditing(null);
      if (name === null || scope === undefined) return;
      const error = await renameCategory(deps, category, name, tasks);
      if (error) setEditing({ scope, draft: name, error });
    },
    [deps, editing, tasks],
  );

  const pickColor = useCallback(
    (category: Category, color: string) => {
      setColorPicker(null);
      void setCategoryColor(deps, category, color);
    },
    [deps],
  );

  const toggleDefault = useCallback(
    (category: Category, isDefault: boolean) =>
      void setDefaultCategory(deps, categories, category, isDefault),
    [deps, categories],
  );

  return {
    editing,
    startEdit,
    cancelEdit,
    setDraft,
    commitRename,
    colorPicker,
    toggleColorPicker: (key: string) => setColorPicker((current) => (current === key ? null : key)),
    closeColorPicker: () => setColorPicker(null),
    pickColor,
    toggleDefault,
  };
}

export type CategoryEditingControls = ReturnType<typeof useCategoryEditing>;
