import { ApiError } from "@/api/client/api-error";
import { category, task } from "../store/test-records";
import {
  categoryRenameTarget,
  renameCategory,
  setCategoryColor,
  setDefaultCategory,
} from "./category-operations";
import { operationHarness } from "./operation-test-harness";

const work = category({ id: "cat-work", name: "Trabalho", color: "blue", isDefault: true });
const home = category({ id: "cat-home", name: "Casa", color: null });
const filed = [
  task({ id: "t1", group: "Trabalho", categoryId: "cat-work" }),
  task({ id: "t2", group: "Trabalho", categoryId: "cat-work" }),
  task({ id: "t3", group: "Casa", categoryId: "cat-home" }),
];
const conflict = new ApiError(
  "http",
  { method: "PATCH", path: "/categories/cat-work" },
  { status: 409, body: { message: "duplicado" } },
);

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("the name a rename sends", () => {
  it.each([
    ["  Trabalho  ", null],
    ["", null],
    ["   ", null],
    ["trabalho", "trabalho"],
    ["  Estudos ", "Estudos"],
  ])("%j gives %j", (draft, expected) => {
    expect(categoryRenameTarget(work, draft)).toBe(expected);
  });
});

describe("renaming a category", () => {
  it("renames it and every task filed under it", async () => {
    const h = await operationHarness({ tasks: filed, categories: [work, home] });
    expect(await renameCategory(h.deps, work, "Emprego", filed)).toBeNull();
    expect(h.requests).toEqual(['renameCategory ["cat-work","Emprego"]']);
    const state = h.store.getState();
    expect(state.categories.map((c) => c.name)).toEqual(["Emprego", "Casa"]);
    expect(state.tasks.map((t) => t.group)).toEqual(["Emprego", "Emprego", "Casa"]);
  });

  it.each([
    ["a taken name (409)", conflict, "Já existe uma categoria com esse nome."],
    ["any other failure", new Error("down"), "Não foi possível renomear a categoria."],
  ])(
    "refused for %s: restores names and groups, reloads both, no notice",
    async (_, error, text) => {
      const h = await operationHarness({ tasks: filed, categories: [work, home], refuse: error });
      expect(await renameCategory(h.deps, work, "Casa", filed)).toBe(text);
      const state = h.store.getState();
      expect(state.categories).toEqual([work, home]);
      expect(state.tasks).toEqual(filed);
      expect(h.notices).toEqual([]);
      expect(h.reloads).toEqual({ tasks: 1, categories: 1 });
    },
  );
});

describe("colour and default", () => {
  it.each([
    {
      name: "colour",
      run: (h: Awaited<ReturnType<typeof operationHarness>>) =>
        setCategoryColor(h.deps, home, "teal"),
      requests: ['setCategoryColor ["cat-home","teal"]'],
      notice: "Não foi possível alterar a cor.",
    },
    {
      name: "default ticked",
      run: (h: Awaited<ReturnType<typeof operationHarness>>) =>
        setDefaultCategory(h.deps, [work, home], home, true),
      requests: ['setDefault ["cat-home",true]'],
      notice: "Não foi possível definir a categoria padrão.",
    },
    {
      name: "default unticked",
      run: (h: Awaited<ReturnType<typeof operationHarness>>) =>
        setDefaultCategory(h.deps, [work, home], work, false),
      requests: ['setDefault ["cat-work",false]'],
      notice: "Não foi possível definir a categoria padrão.",
    },
  ])("$name refused: restores the categories and reloads them", async (c) => {
    const h = await operationHarness({
      tasks: [],
      categories: [work, home],
      refuse: new Error("x"),
    });
    await c.run(h);
    expect(h.requests).toEqual(c.requests);
    expect(h.store.getState().categories).toEqual([work, home]);
    expect(h.notices).toEqual([c.notice]);
    expect(h.reloads.categories).toBe(1);
  });

  it.each([
    [
      "the current colour",
      (h: Awaited<ReturnType<typeof operationHarness>>) => setCategoryColor(h.deps, work, "blue"),
    ],
    [
      "ticking the current default",
      (h: Awaited<ReturnType<typeof operationHarness>>) =>
        setDefaultCategory(h.deps, [work, home], work, true),
    ],
    [
      "unticking a category that is not the default",
      (h: Awaited<ReturnType<typeof operationHarness>>) =>
        setDefaultCategory(h.deps, [home], home, false),
    ],
  ])("%s sends nothing", async (_, run) => {
    const h = await operationHarness({ tasks: [], categories: [work, home] });
    await run(h);
    expect(h.requests).toEqual([]);
  });

  it("unticking the default leaves no default", async () => {
    const h = await operationHarness({ tasks: [], categories: [work, home] });
    await setDefaultCategory(h.deps, [work, home], work, false);
    expect(h.store.getState().categories.map((c) => c.isDefault)).toEqual([false, false]);
  });
});
