import type { Task } from "@/api/records/task-records";
import { category, task, taskSchedule } from "../store/test-records";
import type { OperationDeps } from "./operation-deps";
import { operationHarness } from "./operation-test-harness";
import {
  addTask,
  changeTaskCategory,
  changeTaskDuration,
  deleteTask,
  moveTaskToCategory,
  renameTask,
  scheduleTaskOnDay,
  setTaskCompletion,
  unscheduleTask,
} from "./task-operations";

const work = category({ id: "cat-work", name: "Trabalho" });
const home = category({ id: "cat-home", name: "Casa" });
const open = task({ id: "task-1", categoryId: "cat-work", estimate: 45 });
const scheduled = task({
  id: "task-1",
  categoryId: "cat-work",
  estimate: 30,
  schedule: taskSchedule("2026-03-09T12:00:00.000Z", "2026-03-09T12:30:00.000Z", "sched-1"),
});
const byId = (tasks: readonly Task[]) => [...tasks].sort((a, b) => a.id.localeCompare(b.id));
// A day in the future of the harness clock, so the free slot is the day window's start.
const tomorrow = new Date(2026, 2, 11);

interface Case {
  name: string;
  seed: Task;
  run(deps: OperationDeps, seed: Task): Promise<unknown>;
  requests: string[];
  notice: string;
}

const cases: Case[] = [
  {
    name: "add a task",
    seed: open,
    run: (deps) =>
      addTask(deps, { title: "Ligar", group: "Casa", type: "quick", estimate: 5 }, [work, home]),
    requests: [
      'createTasks [[{"title":"Ligar","group":"Casa","type":"quick","estimate":5,"status":"ToDo"}]]',
    ],
    notice: "Não foi possível criar a tarefa.",
  },
  {
    name: "rename",
    seed: open,
    run: (deps, seed) => renameTask(deps, seed, "Novo"),
    requests: ['updateTask ["task-1",{"title":"Novo"}]'],
    notice: "Não foi possível renomear a tarefa.",
  },
  {
    name: "complete",
    seed: open,
    run: (deps, seed) => setTaskCompletion(deps, seed, "Completed"),
    requests: ['updateTaskStatus ["task-1","Completed"]'],
    notice: "Não foi possível concluir a tarefa.",
  },
  {
    name: "reopen",
    seed: task({ status: "Completed", conclusionDate: "2026-03-10T09:00:00.000Z" }),
    run: (deps, seed) => setTaskCompletion(deps, seed, "ToDo"),
    requests: ['updateTaskStatus ["task-1","ToDo"]'],
    notice: "Não foi possível reabrir a tarefa.",
  },
  {
    name: "delete",
    seed: open,
    run: (deps, seed) => deleteTask(deps, seed),
    requests: ['deleteTask ["task-1"]'],
    notice: "Não foi possível excluir a tarefa.",
  },
  {
    name: "change the duration of a scheduled task",
    seed: scheduled,
    run: (deps, seed) => changeTaskDuration(deps, seed, { type: "standard", minutes: 90 }),
    requests: [
      'updateTask ["task-1",{"estimate":90,"type":"standard"}]',
      'updateScheduleDates ["sched-1",{"startDate":"2026-03-09T12:00:00.000Z","endDate":"2026-03-09T13:30:00.000Z"}]',
    ],
    notice: "Não foi possível atualizar a duração.",
  },
  {
    name: "schedule by menu",
    seed: open,
    run: (deps, seed) => scheduleTaskOnDay(deps, seed, tomorrow, [], {}),
    requests: [
      `createSchedule [{"taskId":"task-1","startTime":"${new Date(2026, 2, 11, 8).toISOString()}","endTime":"${new Date(2026, 2, 11, 8, 45).toISOString()}"}]`,
    ],
    notice: "Não foi possível agendar a tarefa.",
  },
  {
    name: "change the category from the menu",
    seed: open,
    run: (deps, seed) => changeTaskCategory(deps, seed, "Casa", [work, home]),
    requests: ['updateTask ["task-1",{"group":"Casa"}]'],
    notice: "Não foi possível mudar a categoria da tarefa.",
  },
  {
    name: "move to a category by drag",
    seed: open,
    run: (deps, seed) => moveTaskToCategory(deps, seed, home),
    requests: ['updateTask ["task-1",{"categoryId":"cat-home"}]'],
    notice: "Não foi possível mover a tarefa de categoria.",
  },
  {
    name: "unschedule by drag",
    seed: scheduled,
    run: (deps, seed) => unscheduleTask(deps, seed),
    requests: ['deleteSchedule ["sched-1"]'],
    notice: "Não foi possível remover o agendamento.",
  },
];

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("a task change", () => {
  it.each(cases)("$name: sends its requests in order", async (c) => {
    const h = await operationHarness({
      tasks: [c.seed, task({ id: "task-2", title: "Outra" })],
      categories: [work, home],
    });
    await c.run(h.deps, c.seed);
    expect(h.requests).toEqual(c.requests);
    expect(h.notices).toEqual([]);
  });

  it.each(cases)("$name refused: stops at the refusal, restores the tasks exactly", async (c) => {
    const h = await operationHarness({
      tasks: [c.seed, task({ id: "task-2", title: "Outra" })],
      categories: [work, home],
      refuse: new Error("refused"),
    });
    const before = byId(h.store.getState().tasks);
    await c.run(h.deps, c.seed);
    expect(h.requests).toEqual(c.requests.slice(0, 1));
    expect(byId(h.store.getState().tasks)).toEqual(before);
    expect(h.notices).toEqual([c.notice]);
    expect(h.reloads.tasks).toBe(1);
  });
});

describe("a task change the backend accepts", () => {
  it("adds the task first, under a placeholder, then under the backend's id", async () => {
    const h = await operationHarness({ tasks: [open], categories: [work, home] });
    const done = addTask(h.deps, { title: "Ligar", group: "Casa", type: "quick", estimate: 5 }, [
      work,
      home,
    ]);
    expect(h.store.getState().tasks[0]).toMatchObject({
      id: "temp-1",
      title: "Ligar",
      group: "Casa",
      categoryId: "cat-home",
      userId: "user-1",
      schedule: null,
    });
    await done;
    expect(h.store.getState().tasks.map((t) => t.id)).toEqual(["task-new", "task-1"]);
  });

  it("schedules at the start of the day's free time and keeps the backend's slot", async () => {
    const h = await operationHarness({ tasks: [open] });
    await scheduleTaskOnDay(h.deps, open, tomorrow, [], { startTime: "08:00", endTime: "22:00" });
    expect(h.store.getState().tasks[0].schedule).toMatchObject({
      id: "sched-new",
      startDate: "2026-03-11T11:00:00.000Z",
    });
  });

  it.each([
    ["a placeholder task", task({ id: "temp-9" })],
    ["a task already on the calendar", scheduled],
  ])("leaves %s off the calendar and sends nothing", async (_name, seed) => {
    const h = await operationHarness({ tasks: [seed] });
    await scheduleTaskOnDay(h.deps, seed, tomorrow, [], {});
    expect(h.requests).toEqual([]);
    expect(h.store.getState().tasks[0].schedule).toEqual(seed.schedule);
  });

  it("sends nothing for a drop on the task's own category", async () => {
    const h = await operationHarness({ tasks: [open] });
    await moveTaskToCategory(h.deps, open, work);
    expect(h.requests).toEqual([]);
  });

  it("completes with the conclusion date of now, and reopens without one", async () => {
    const h = await operationHarness({ tasks: [open] });
    await setTaskCompletion(h.deps, open, "Completed");
    expect(h.store.getState().tasks[0]).toMatchObject({
      status: "Completed",
      conclusionDate: h.now.toISOString(),
    });
    await setTaskCompletion(h.deps, h.store.getState().tasks[0], "ToDo");
    expect(h.store.getState().tasks[0]).toMatchObject({ status: "ToDo", conclusionDate: null });
  });
});
