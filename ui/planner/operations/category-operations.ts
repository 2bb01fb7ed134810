import { ApiError } from "@/api/client/api-error";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import { runOptimistic } from "../store/run-optimistic";
import type { OperationDeps } from "./operation-deps";

export const DUPLICATE_CATEGORY_NAME = "Já existe uma categoria com esse nome.";
export const RENAME_CATEGORY_FAILED = "Não foi possível renomear a categoria.";

/** The name a rename would send, or null when the draft changes nothing (blank or the same name). */
export function categoryRenameTarget(category: Category, draft: string): string | null {
  const name = draft.trim();
  return name === "" || name === category.name ? null : name;
}

/**
 * Renames a category and every task filed under it. A refusal restores both and reloads them;
 * it is answered with the text the editor shows beside the field, not with a notice.
 */
export async function renameCategory(
  deps: OperationDeps,
  category: Category,
  name: string,
  tasks: readonly Task[],
): Promise<string | null> {
  const filed = tasks
    .filter((task) => task.categoryId === category.id)
    .map((task) => ({ id: task.id, group: task.group }));
  let refusal: unknown = null;
  const renamed = await runOptimistic({
    apply: () => {
      deps.store.applyCategoryPatch(category.id, { name });
      for (const task of filed) deps.store.applyTaskPatch(task.id, { group: name });
    },
    request: async () => {
      try {
        return await deps.services.categories.renameCategory(category.id, name);
      } catch (error) {
        refusal = error;
        throw error;
      }
    },
    revert: () => {
      deps.store.applyCategoryPatch(category.id, { name: category.name });
      for (const task of filed) deps.store.applyTaskPatch(task.id, { group: task.group });
    },
    // The editor reopens with the reason instead of a notice.
    showError: () => {},
    errorMessage: RENAME_CATEGORY_FAILED,
    refetchOnFailure: () =>
      Promise.all([deps.store.refetchCategories(), deps.store.refetchTasks()]),
  });
  if (renamed) return null;
  return refusal instanceof ApiError && refusal.status === 409
    ? DUPLICATE_CATEGORY_NAME
    : RENAME_CATEGORY_FAILED;
}

/** `color` is a palette colour name; picking the current one sends nothing. */
export async function setCategoryColor(
  deps: OperationDeps,
  category: Category,
  color: string,
  errorMessage = "Não foi possível alterar a cor.",
): Promise<void> {
  if (category.color === color) return;
  await runOptimistic({
    apply: () => deps.store.applyCategoryPatch(category.id, { color }),
    request: () => deps.services.categories.setCategoryColor(category.id, color),
    revert: () => deps.store.applyCategoryPatch(category.id, { color: category.color }),
    showError: deps.showError,
    errorMessage,
    refetchOnFailure: () => deps.store.refetchCategories(),
  });
}

/** Makes `category` the default (or, unticked, leaves no default); no change sends nothing. */
export async function setDefaultCategory(
  deps: OperationDeps,
  categories: readonly Category[],
  category: Category,
  isDefault: boolean,
): Promise<void> {
  const current = categories.find((candidate) => candidate.isDefault)?.id ?? null;
  const target = isDefault ? category.id : null;
  if (target === current) return;
  await runOptimistic({
    apply: () => deps.store.applyDefaultCategory(target),
    request: () => deps.services.categories.setDefault(category.id, isDefault),
    revert: () => deps.store.applyDefaultCategory(current),
    showError: deps.showError,
    errorMessage: "Não foi possível definir a categoria padrão.",
    refetchOnFailure: () => deps.store.refetchCategories(),
  });
}
