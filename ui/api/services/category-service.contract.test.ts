// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { ApiError } from "../client/api-error";
import { createCategoryService } from "./category-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

async function categories() {
  const session = await signedInSession(server().url);
  return createCategoryService(session.client);
}

describe("CategoryService against the real server", () => {
  it("creates, colours, makes default and deletes a category", async () => {
    const service = await categories();

    const home = await service.createCategory("Casa");
    expect(home).toMatchObject({ name: "Casa", isDefault: false });
    expect(await service.listCategories()).toContainEqual(home);

    expect(await service.setCategoryColor(home.id, "teal")).toMatchObject({ color: "teal" });
    expect(await service.setDefault(home.id, true)).toMatchObject({ isDefault: true });
    expect((await service.listCategories()).filter((c) => c.isDefault)).toHaveLength(1);

    await service.deleteCategory(home.id);
    expect((await service.listCategories()).map((c) => c.id)).not.toContain(home.id);
  });

  it("answers a rename to an existing name with 409, passed on", async () => {
    const service = await categories();
    await service.createCategory("Casa");
    const work = await service.createCategory("Trabalho");

    const failure = await service.renameCategory(work.id, "Casa").catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 409 });
    expect(console.error).toHaveBeenCalledWith("Error renaming category:", failure);
  });
});
