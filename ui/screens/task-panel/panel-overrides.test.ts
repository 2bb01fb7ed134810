import type { CalendarItem } from "@/planner/store/calendar-item";
import { task } from "@/planner/store/test-records";
import { prunePendingTitles, pruneStatusOverrides } from "./panel-overrides";

describe("quick-task status overrides yield to newer task data", () => {
  it.each([
    ["the store still reports the old status", "Completed", "ToDo", { q: "Completed" }],
    ["the store reports the override's status", "Completed", "Completed", {}],
    ["an in-progress task meets a ToDo override", "ToDo", "InProgress", {}],
  ] as const)("%s", (_name, override, status, expected) => {
    const tasks = [task({ id: "q", type: "quick", status })];
    expect(pruneStatusOverrides({ q: override }, tasks)).toEqual(expected);
  });

  it("drops the override of a task that is gone, and keeps the same object when nothing goes", () => {
    const kept = { a: "Completed" as const };
    expect(pruneStatusOverrides({ gone: "ToDo" }, [])).toEqual({});
    expect(pruneStatusOverrides(kept, [task({ id: "a" })])).toBe(kept);
  });
});

describe("pending titles yield to newer data", () => {
  const item = (title: string) => ({ id: "t", title }) as CalendarItem;
  it.each([
    ["the store's task carries the title", "Novo", [], {}],
    ["a calendar item carries the title", "Velho", [item("Novo")], {}],
    ["neither carries it yet", "Velho", [item("Velho")], { t: "Novo" }],
  ])("%s", (_name, storeTitle, items, expected) => {
    expect(
      prunePendingTitles({ t: "Novo" }, [task({ id: "t", title: storeTitle })], items),
    ).toEqual(expected);
  });

  it("a later rename elsewhere shows once the pending title has been dropped", () => {
    let pending = prunePendingTitles({ t: "Novo" }, [task({ id: "t", title: "Novo" })], []);
    pending = prunePendingTitles(pending, [task({ id: "t", title: "De fora" })], []);
    expect(pending).toEqual({});
  });
});
