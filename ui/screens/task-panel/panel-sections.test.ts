import type { Task } from "@/api/records/task-records";
import { category, task, taskSchedule } from "@/planner/store/test-records";
import { buildPanelSections, type PanelSections } from "./panel-sections";

// Local times, so the day boundaries hold in any zone the tests run in.
const now = new Date(2026, 2, 10, 15, 0);
const at = (day: number, hour: number, minute = 0) =>
  new Date(2026, 2, day, hour, minute).toISOString();
const slot = (day: number, hour: number, minutes: number, id = "s") =>
  taskSchedule(
    at(day, hour),
    new Date(new Date(at(day, hour)).getTime() + minutes * 60_000).toISOString(),
    id,
  );

const sections = (tasks: Task[], categoryNames: string[] = [], overrides = {}) =>
  buildPanelSections({
    tasks,
    categories: categoryNames.map((name, i) => category({ id: `cat-${i}`, name })),
    selectedDate: now,
    now,
    overrides,
    pendingTitles: {},
  });
const ids = (groups: PanelSections["backlog"]) =>
  groups.map((group) => `${group.name}: ${group.entries.map((e) => e.task.id).join(" ")}`);

describe("which tasks the panel lists", () => {
  it.each([
    ["an open unscheduled task", task({ id: "a" }), "backlog"],
    [
      "one completed today",
      task({ id: "a", status: "Completed", conclusionDate: at(10, 0, 1) }),
      "backlog",
    ],
    [
      "one completed yesterday",
      task({ id: "a", status: "Completed", conclusionDate: at(9, 23) }),
      "none",
    ],
    ["an open task whose slot has ended", task({ id: "a", schedule: slot(10, 9, 30) }), "overdue"],
    [
      "an in-progress task whose slot has ended",
      task({ id: "a", status: "InProgress", schedule: slot(9, 9, 30) }),
      "overdue",
    ],
    [
      "a completed task whose slot has ended",
      task({ id: "a", status: "Completed", schedule: slot(10, 9, 30) }),
      "none",
    ],
    ["a task whose slot is still running", task({ id: "a", schedule: slot(10, 14, 90) }), "none"],
    ["a task scheduled later", task({ id: "a", schedule: slot(11, 9, 30) }), "none"],
    [
      "today's untimed occurrence of a series",
      task({ id: "a", seriesId: "r", occurrenceDate: "2026-03-10" }),
      "backlog",
    ],
    [
      "yesterday's untimed occurrence, still open",
      task({ id: "a", seriesId: "r", occurrenceDate: "2026-03-09" }),
      "backlog",
    ],
    [
      "tomorrow's untimed occurrence",
      task({ id: "a", seriesId: "r", occurrenceDate: "2026-03-11" }),
      "none",
    ],
  ])("%s: %s", (_name, seed, where) => {
    const result = sections([seed]);
    const found =
      result.backlog.length > 0 ? "backlog" : result.overdue.length > 0 ? "overdue" : "none";
    expect(found).toBe(where);
  });

  it("counts a task completed today in its group but not in the Backlog header", () => {
    const result = sections([
      task({ id: "a" }),
      task({ id: "b", status: "Completed", conclusionDate: at(10, 8) }),
    ]);
    expect(result.backlogOpen).toBe(1);
    expect(result.backlog[0]).toMatchObject({ completed: 1 });
    expect(result.backlog[0].entries).toHaveLength(2);
  });

  it("takes a quick task's override as its status", () => {
    const quick = task({ id: "q", type: "quick", status: "ToDo", schedule: slot(10, 9, 30) });
    expect(sections([quick], [], { q: "Completed" }).overdue).toEqual([]);
  });
});

describe("grouping and order", () => {
  it("puts category groups in the categories' order, then the rest by name, blanks as Outros", () => {
    const result = sections(
      [
        task({ id: "1", group: "A" }),
        task({ id: "2", group: "Zeta" }),
        task({ id: "3", group: "B" }),
        task({ id: "4", group: "" }),
        task({ id: "5", group: "Casa" }),
      ],
      ["B", "A"],
    );
    expect(result.backlog.map((group) => group.name)).toEqual(["B", "A", "Casa", "Outros", "Zeta"]);
  });

  it("lists quick tasks first in a Backlog group, otherwise in store order", () => {
    const result = sections([
      task({ id: "s1" }),
      task({ id: "q1", type: "quick" }),
      task({ id: "s2" }),
      task({ id: "q2", type: "quick" }),
    ]);
    expect(ids(result.backlog)).toEqual(["Trabalho: q1 q2 s1 s2"]);
  });

  it("lists overdue tasks by start", () => {
    const result = sections([
      task({ id: "late", schedule: slot(10, 11, 30, "x") }),
      task({ id: "early", type: "quick", schedule: slot(9, 8, 30, "y") }),
    ]);
    expect(ids(result.overdue)).toEqual(["Trabalho: early late"]);
  });

  it("takes a group's category id from its first task that has one", () => {
    const result = sections([
      task({ id: "1", categoryId: null }),
      task({ id: "2", categoryId: "cat-9" }),
    ]);
    expect(result.backlog[0].categoryId).toBe("cat-9");
  });
});
