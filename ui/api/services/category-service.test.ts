// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { category, ID } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { ApiError } from "../client/api-error";
import { createCategoryService, type CategoryService } from "./category-service";

let h: ClientHarness;
let service: CategoryService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createCategoryService(h.client);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

const withoutDefault: Record<string, unknown> = { ...category };
delete withoutDefault.isDefault;

describe("CategoryService requests", () => {
  it.each<[string, RequestCase<CategoryService>]>([
    [
      "listing fills isDefault",
      {
        call: (s) => s.listCategories(),
        method: "GET",
        url: "/categories",
        reply: { status: 200, body: [withoutDefault] },
        result: [{ ...withoutDefault, isDefault: false }],
      },
    ],
    [
      "creating",
      {
        call: (s) => s.createCategory("Casa"),
        method: "POST",
        url: "/categories",
        body: { name: "Casa" },
        reply: { status: 201, body: category },
        result: category,
      },
    ],
    [
      "renaming",
      {
        call: (s) => s.renameCategory(ID, "Casa"),
        method: "PATCH",
        url: `/categories/${ID}`,
        body: { name: "Casa" },
        reply: { status: 200, body: category },
        result: category,
      },
    ],
    [
      "colouring",
      {
        call: (s) => s.setCategoryColor(ID, "teal"),
        method: "PATCH",
        url: `/categories/${ID}`,
        body: { color: "teal" },
        reply: { status: 200, body: { ...category, color: null } },
        result: { ...category, color: null },
      },
    ],
    [
      "deleting",
      {
        call: (s) => s.deleteCategory(ID),
        method: "DELETE",
        url: `/categories/${ID}`,
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "making default",
      {
        call: (s) => s.setDefault(ID, true),
        method: "PATCH",
        url: `/categories/${ID}`,
        body: { isDefault: true },
        reply: { status: 200, body: { ...category, isDefault: true } },
        result: { ...category, isDefault: true },
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });
});

describe("CategoryService failures", () => {
  it.each<[string, (s: CategoryService) => Promise<unknown>, string, string]>([
    [
      "listCategories",
      (s) => s.listCategories(),
      "Error fetching categories:",
      "Failed to fetch categories",
    ],
    [
      "createCategory",
      (s) => s.createCategory("x"),
      "Error creating category:",
      "Failed to create category",
    ],
  ])("%s logs %j and fails with %j", async (_name, call, logText, failText) => {
    await expect(call(service)).rejects.toEqual(new Error(failText));
    expect(console.error).toHaveBeenCalledWith(logText, expect.any(ApiError));
  });

  it.each<[string, (s: CategoryService) => Promise<unknown>, string]>([
    ["renameCategory", (s) => s.renameCategory(ID, "Trabalho"), "Error renaming category:"],
    ["setCategoryColor", (s) => s.setCategoryColor(ID, "red"), "Error updating category color:"],
    ["deleteCategory", (s) => s.deleteCategory(ID), "Error deleting category:"],
    ["setDefault", (s) => s.setDefault(ID, false), "Error setting default category:"],
  ])("%s logs %j and passes the 409 on", async (_name, call, logText) => {
    h.stub.on("PATCH", `/categories/${ID}`, { status: 409, body: { message: "Já existe" } });
    h.stub.on("DELETE", `/categories/${ID}`, { status: 409, body: { message: "Já existe" } });

    const failure = await call(service).catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 409, bodyMessage: "Já existe" });
    expect(console.error).toHaveBeenCalledWith(logText, failure);
  });

  it("rejects a category whose userId is not a uuid", async () => {
    h.stub.on("GET", "/categories", { status: 200, body: [{ ...category, userId: "u1" }] });
    await expect(service.listCategories()).rejects.toThrow("Failed to fetch categories");
  });
});
