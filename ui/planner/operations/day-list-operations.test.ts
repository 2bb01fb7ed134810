import type { Task } from "@/api/records/task-records";
import { buildCalendarItems } from "../store/build-calendar-items";
import { category, schedule, task, taskSchedule } from "../store/test-records";
import {
  createTaskInSlot,
  dropIntoSlot,
  renameCategoryFromList,
  retimeTask,
  setCategoryColorFromList,
} from "./day-list-operations";
import type { OperationDeps } from "./operation-deps";
import { operationKit } from "./operation-test-kit";
import type { PlannerSnapshot } from "./planner-snapshot";

type Kit = ReturnType<typeof operationKit>;

const at = (hhmm: string, day = 10) =>
  new Date(`2026-03-${String(day).padStart(2, "0")}T${hhmm}:00.000Z`);
const slot = (from: string, to: string, day = 10) => ({ start: at(from, day), end: at(to, day) });
const dates = (from: string, to: string) => ({
  startDate: at(from).toISOString(),
  endDate: at(to).toISOString(),
});

const work = category({ id: "cat-work", name: "Trabalho", color: "green" });
const planned = task({
  id: "task-1",
  categoryId: "cat-work",
  schedule: taskSchedule(at("09:00").toISOString(), at("09:30").toISOString()),
});
const backlog = task({ id: "task-2", title: "Ler", categoryId: "cat-work", schedule: null });
const event = schedule({ id: "sched-a", ...dates("12:00", "13:00") });

/** A kit whose store holds the category, the tasks and the standalone event. */
async function kitWith(failing: string[] = [], tasks: Task[] = [planned, backlog]) {
  const kit = operationKit(failing, { categories: [work] });
  await kit.store.operations.refetchCategories();
  kit.store.operations.setTasks(tasks);
  kit.store.operations.setSchedulesWithoutTasks([event]);
  return kit;
}

function snapshotOf(kit: Kit): PlannerSnapshot {
  const { tasks, schedulesWithoutTasks, categories } = kit.store.getState();
  return {
    tasks,
    schedulesWithoutTasks,
    categories,
    items: buildCalendarItems(tasks, schedulesWithoutTasks, [], categories),
  };
}

type Run = (deps: OperationDeps, snapshot: PlannerSnapshot) => Promise<unknown>;

// Each change: its requests in order; refusing the last one must undo it exactly.
const cases: Array<[string, Run, unknown[][], string, string]> = [
  [
    "create a task in a slot",
    (deps, s) =>
      createTaskInSlot(
        deps,
        s,
        { title: "Revisar", group: "Trabalho", type: "standard", estimate: 45 },
        slot("10:30", "11:15"),
      ),
    [
      [
        "createTasks",
        [{ title: "Revisar", group: "Trabalho", type: "standard", estimate: 45, status: "ToDo" }],
      ],
      [
        "createSchedule",
        {
          taskId: "task-new",
          startTime: at("10:30").toISOString(),
          endTime: at("11:15").toISOString(),
        },
      ],
    ],
    "Não foi possível criar a tarefa.",
    "tasks",
  ],
  [
    "retime a task",
    (deps, s) => retimeTask(deps, s, "task-1", slot("10:00", "10:30")),
    [["updateScheduleDates", "sched-1", dates("10:00", "10:30")]],
    "Não foi possível mudar o horário da tarefa.",
    "tasks",
  ],
  [
    "drop an unscheduled task",
    (deps, s) => dropIntoSlot(deps, s, "task-2", slot("08:00", "08:30")),
    [
      [
        "createSchedule",
        {
          taskId: "task-2",
          startTime: at("08:00").toISOString(),
          endTime: at("08:30").toISOString(),
        },
      ],
    ],
    "Não foi possível agendar a tarefa.",
    "tasks",
  ],
  [
    "drop a scheduled task elsewhere",
    (deps, s) => dropIntoSlot(deps, s, "task-1", slot("11:00", "11:30", 11)),
    [
      [
        "updateScheduleDates",
        "sched-1",
        { startDate: at("11:00", 11).toISOString(), endDate: at("11:30", 11).toISOString() },
      ],
    ],
    "Não foi possível mover a tarefa.",
    "tasks",
  ],
  [
    "drop a standalone event elsewhere",
    (deps, s) => dropIntoSlot(deps, s, "sched-a", slot("14:00", "15:00")),
    [["updateScheduleDates", "sched-a", dates("14:00", "15:00")]],
    "Não foi possível mover a tarefa.",
    "schedules",
  ],
  [
    "colour a category",
    (deps) => setCategoryColorFromList(deps, work, "pink"),
    [["setCategoryColor", "cat-work", "pink"]],
    "Não foi possível mudar a cor da categoria.",
    "categories",
  ],
];

describe("the day-part list's changes", () => {
  it.each(cases)("%s: sends its requests in order", async (_, run, requests) => {
    const kit = await kitWith();
    await run(kit.deps, snapshotOf(kit));
    expect(kit.calls).toEqual(requests);
    expect(kit.errors).toEqual([]);
  });

  it.each(cases)("%s: a refusal undoes it exactly", async (_, run, requests, error, reload) => {
    const kit = await kitWith([requests[requests.length - 1][0] as string]);
    const before = kit.store.getState();
    await run(kit.deps, snapshotOf(kit));
    await kit.settle();
    const after = kit.store.getState();
    expect(after.tasks).toEqual(before.tasks);
    expect(after.schedulesWithoutTasks).toEqual(before.schedulesWithoutTasks);
    expect(after.categories).toEqual(before.categories);
    expect(kit.errors).toEqual([error]);
    expect(kit.reloads).toEqual([reload]);
  });

  it.each([
    ["the task's own start", "task-1", slot("09:00", "09:30")],
    ["the event's own start", "sched-a", slot("12:00", "13:00")],
    ["an id nobody has", "google-1", slot("08:00", "08:30")],
  ])("a drop onto %s sends nothing", async (_, id, target) => {
    const kit = await kitWith();
    await dropIntoSlot(kit.deps, snapshotOf(kit), id, target);
    expect(kit.calls).toEqual([]);
  });
});

describe("a task created in a slot", () => {
  it("is on the list at once under a placeholder, then under the backend's ids", async () => {
    const kit = await kitWith([], []);
    const followed: string[] = [];
    const running = createTaskInSlot(
      kit.deps,
      snapshotOf(kit),
      { title: "Ligar", group: "Trabalho", type: "quick", estimate: 5 },
      slot("10:30", "10:35"),
      {
        onPlaced: (id) => followed.push(`placed ${id}`),
        onCreated: (from, id) => followed.push(`${from} → ${id}`),
      },
    );
    const [placeholder] = kit.store.getState().tasks;
    expect(placeholder).toMatchObject({
      id: "temp-1",
      categoryId: "cat-work",
      type: "quick",
      estimate: 5,
      schedule: { id: "temp-2", ...dates("10:30", "10:35"), categoryId: "cat-work" },
    });

    expect(await running).toBe("task-new");
    const [created] = kit.store.getState().tasks;
    expect(created).toMatchObject({ id: "task-new", schedule: { id: "sched-new" } });
    expect(followed).toEqual(["placed temp-1", "temp-1 → task-new"]);
  });

  it("vanishes when the task itself is refused, and nothing is scheduled", async () => {
    const kit = await kitWith(["createTasks"], []);
    const id = await createTaskInSlot(
      kit.deps,
      snapshotOf(kit),
      { title: "Ligar", group: "Geral", type: "standard", estimate: 30 },
      slot("10:30", "11:00"),
    );
    expect(id).toBeNull();
    expect(kit.store.getState().tasks).toEqual([]);
    expect(kit.calls.map(([name]) => name)).toEqual(["createTasks"]);
  });
});

describe("renaming a category from a list menu", () => {
  it("renames it with its tasks and tells the caller the name", async () => {
    const kit = await kitWith();
    const applied: string[] = [];
    const name = await renameCategoryFromList(
      kit.deps,
      work,
      " Escritório ",
      kit.store.getState().tasks,
      (next) => applied.push(next),
    );
    expect(name).toBe("Escritório");
    expect(applied).toEqual(["Escritório"]);
    expect(kit.store.getState().tasks.map((entry) => entry.group)).toEqual([
      "Escritório",
      "Escritório",
    ]);
  });

  it("shows one notice for any refusal and undoes what the caller applied", async () => {
    const kit = await kitWith(["renameCategory"]);
    let reverted = false;
    const name = await renameCategoryFromList(
      kit.deps,
      work,
      "Casa",
      kit.store.getState().tasks,
      () => {},
      () => (reverted = true),
    );
    expect(name).toBeNull();
    expect(reverted).toBe(true);
    expect(kit.errors).toEqual(["Não foi possível renomear a categoria."]);
    expect(kit.store.getState().categories[0].name).toBe("Trabalho");
  });

  it.each(["", "  ", "Trabalho", " Trabalho "])("sends nothing for %j", async (draft) => {
    const kit = await kitWith();
    expect(await renameCategoryFromList(kit.deps, work, draft, [])).toBeNull();
    expect(kit.calls).toEqual([]);
  });
});
