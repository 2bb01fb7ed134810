import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { logAndPassOn, wrapFailure } from "../client/error-styles";
import { Category, CategoryList } from "../records/category-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

/**
 * Categories. Listing and creating fail with a fixed sentence; the changes pass the error on, so
 * that a duplicate name (409) can be told from other failures.
 */
export function createCategoryService(client: ApiClient) {
  const change = async (id: string, fields: Partial<Category>) =>
    validate(Category, (await client.patch(`/categories/${segment(id)}`, fields)).data);

  return {
    listCategories: (): Promise<Category[]> =>
      wrapFailure("Error fetching categories:", "Failed to fetch categories", async () =>
        validate(CategoryList, (await client.get("/categories")).data),
      ),

    createCategory: (name: string): Promise<Category> =>
      wrapFailure("Error creating category:", "Failed to create category", async () =>
        validate(Category, (await client.post("/categories", { name })).data),
      ),

    renameCategory: (id: string, name: string): Promise<Category> =>
      logAndPassOn("Error renaming category:", () => change(id, { name })),

    /** `color` is a palette colour name. */
    setCategoryColor: (id: string, color: string): Promise<Category> =>
      logAndPassOn("Error updating category color:", () => change(id, { color })),

    deleteCategory: (id: string): Promise<void> =>
      logAndPassOn("Error deleting category:", async () => {
        await client.delete(`/categories/${segment(id)}`);
      }),

    setDefault: (id: string, isDefault: boolean): Promise<Category> =>
      logAndPassOn("Error setting default category:", () => change(id, { isDefault })),
  };
}

export type CategoryService = ReturnType<typeof createCategoryService>;

export const CategoryService: CategoryService = createCategoryService(apiClient);
