import type { Task } from "@/api/records/task-records";
import { draggedTaskFrom } from "../drag/dragged-task";
import { buildCalendarItems } from "../store/build-calendar-items";
import { schedule, task, taskSchedule } from "../store/test-records";
import {
  dropTaskOnCalendar,
  moveOrResize,
  removeSchedule,
  removeTask,
  renameEvent,
  rescheduleToDay,
  setTaskCompletion,
} from "./event-operations";
import { createFromSelection } from "./new-event-operations";
import { operationKit } from "./operation-test-kit";
import type { OperationDeps } from "./operation-deps";
import type { PlannerSnapshot } from "./planner-snapshot";

const at = (hhmm: string, day = 10) =>
  new Date(`2026-03-${String(day).padStart(2, "0")}T${hhmm}:00.000Z`);
const scheduledTask = task({
  estimate: 30,
  schedule: taskSchedule(at("14:00").toISOString(), at("14:30").toISOString()),
});
const openTask = task({ id: "task-2", title: "Ler", schedule: null });
const event = schedule({ id: "sched-a" });

function seed(kit: ReturnType<typeof operationKit>, tasks: Task[] = [scheduledTask, openTask]) {
  kit.store.operations.setTasks(tasks);
  kit.store.operations.setSchedulesWithoutTasks([event]);
}

function snapshotOf(kit: ReturnType<typeof operationKit>): PlannerSnapshot {
  const { tasks, schedulesWithoutTasks, categories } = kit.store.getState();
  return {
    tasks,
    schedulesWithoutTasks,
    categories,
    items: buildCalendarItems(tasks, schedulesWithoutTasks, [], categories),
  };
}

const itemOf = (snapshot: PlannerSnapshot, id: string) =>
  snapshot.items.find((item) => item.id === id)!;

type Run = (deps: OperationDeps, snapshot: PlannerSnapshot) => Promise<void>;

// Each change: the requests it sends, in order; refusing the last one must undo it exactly.
const cases: Array<[string, Run, unknown[][], string, string]> = [
  [
    "remove a task's schedule",
    (deps, s) => removeSchedule(deps, s, itemOf(s, "task-1")),
    [["deleteSchedule", "sched-1"]],
    "Não foi possível remover o agendamento.",
    "tasks",
  ],
  [
    "remove a standalone event",
    (deps, s) => removeSchedule(deps, s, itemOf(s, "sched-a")),
    [["deleteSchedule", "sched-a"]],
    "Não foi possível remover o evento.",
    "schedules",
  ],
  [
    "remove a task with its schedule",
    (deps, s) => removeTask(deps, s, itemOf(s, "task-1")),
    [
      ["deleteSchedule", "sched-1"],
      ["deleteTask", "task-1"],
    ],
    "Não foi possível remover a tarefa.",
    "tasks",
  ],
  [
    "rename",
    (deps, s) => renameEvent(deps, s, itemOf(s, "task-1"), "Relatório final"),
    [["updateTask", "task-1", { title: "Relatório final" }]],
    "Não foi possível renomear o evento.",
    "tasks",
  ],
  [
    "complete",
    (deps, s) => setTaskCompletion(deps, s, "task-2", "Completed"),
    [["updateTaskStatus", "task-2", "Completed"]],
    "Não foi possível concluir a tarefa.",
    "tasks",
  ],
  [
    "resize a task from 30 to 45 minutes: dates, then the estimate",
    (deps, s) => moveOrResize(deps, s, "task-1", at("14:00"), at("14:45")),
    [
      [
        "updateScheduleDates",
        "sched-1",
        { startDate: "2026-03-10T14:00:00.000Z", endDate: "2026-03-10T14:45:00.000Z" },
      ],
      ["updateTask", "task-1", { estimate: 45 }],
    ],
    "Não foi possível mover o evento.",
    "tasks",
  ],
  [
    "move a task without resizing: only the dates",
    (deps, s) => moveOrResize(deps, s, "task-1", at("16:00"), at("16:30")),
    [
      [
        "updateScheduleDates",
        "sched-1",
        { startDate: "2026-03-10T16:00:00.000Z", endDate: "2026-03-10T16:30:00.000Z" },
      ],
    ],
    "Não foi possível mover o evento.",
    "tasks",
  ],
  [
    "resize a task below 5 minutes: estimate 5",
    (deps, s) => moveOrResize(deps, s, "task-1", at("14:00"), at("14:02")),
    [
      [
        "updateScheduleDates",
        "sched-1",
        { startDate: "2026-03-10T14:00:00.000Z", endDate: "2026-03-10T14:02:00.000Z" },
      ],
      ["updateTask", "task-1", { estimate: 5 }],
    ],
    "Não foi possível mover o evento.",
    "tasks",
  ],
  [
    "move a standalone event",
    (deps, s) => moveOrResize(deps, s, "sched-a", at("09:00"), at("10:00")),
    [
      [
        "updateScheduleDates",
        "sched-a",
        { startDate: "2026-03-10T09:00:00.000Z", endDate: "2026-03-10T10:00:00.000Z" },
      ],
    ],
    "Não foi possível mover o evento.",
    "schedules",
  ],
  [
    "drop an unscheduled task on the grid",
    (deps, s) => dropTaskOnCalendar(deps, s, draggedTaskFrom(openTask), at("10:00"), at("10:30")),
    [
      [
        "createSchedule",
        {
          taskId: "task-2",
          startTime: "2026-03-10T10:00:00.000Z",
          endTime: "2026-03-10T10:30:00.000Z",
        },
      ],
    ],
    "Não foi possível agendar a tarefa.",
    "tasks",
  ],
  [
    "drop a scheduled task on another slot",
    (deps, s) =>
      dropTaskOnCalendar(deps, s, draggedTaskFrom(scheduledTask), at("11:00"), at("11:30")),
    [
      [
        "updateScheduleDates",
        "sched-1",
        { startDate: "2026-03-10T11:00:00.000Z", endDate: "2026-03-10T11:30:00.000Z" },
      ],
    ],
    "Não foi possível mover o agendamento.",
    "tasks",
  ],
  [
    "create a pinned task from a 14:00–15:30 selection: estimate 90",
    (deps, s) =>
      createFromSelection(
        deps,
        s,
        { title: " Revisão ", category: "Trabalho", pinAsTask: true },
        { start: at("14:00", 11), end: at("15:30", 11) },
      ),
    [
      [
        "createTasks",
        [{ title: "Revisão", group: "Trabalho", type: "standard", estimate: 90, status: "ToDo" }],
      ],
      [
        "createSchedule",
        {
          taskId: "task-new",
          startTime: "2026-03-11T14:00:00.000Z",
          endTime: "2026-03-11T15:30:00.000Z",
        },
      ],
    ],
    "Não foi possível criar a tarefa.",
    "tasks",
  ],
  [
    "create an event from a selection",
    (deps, s) =>
      createFromSelection(
        deps,
        s,
        { title: "Dentista", category: "Saúde", pinAsTask: false },
        { start: at("09:00", 11), end: at("10:00", 11) },
      ),
    [
      [
        "createSchedule",
        {
          title: "Dentista",
          type: "Saúde",
          startTime: "2026-03-11T09:00:00.000Z",
          endTime: "2026-03-11T10:00:00.000Z",
        },
      ],
    ],
    "Não foi possível criar o evento.",
    "schedules",
  ],
];

describe("planner changes", () => {
  it.each(cases)("%s: sends its requests in order", async (_, run, requests) => {
    const kit = operationKit();
    seed(kit);
    await run(kit.deps, snapshotOf(kit));
    expect(kit.calls).toEqual(requests);
    expect(kit.errors).toEqual([]);
  });

  it.each(cases)("%s: a refusal undoes it exactly", async (_, run, requests, error, reload) => {
    const failing = requests[requests.length - 1][0] as string;
    const kit = operationKit([failing]);
    seed(kit);
    const before = kit.store.getState();
    await run(kit.deps, snapshotOf(kit));
    await kit.settle();
    const after = kit.store.getState();
    expect(after.tasks).toEqual(before.tasks);
    expect(after.schedulesWithoutTasks).toEqual(before.schedulesWithoutTasks);
    expect(kit.errors).toEqual([error]);
    expect(kit.reloads).toEqual([reload]);
  });
});

describe("results that replace the temporary records", () => {
  it("a pinned task gets its real id and schedule", async () => {
    const kit = operationKit();
    seed(kit, []);
    await createFromSelection(
      kit.deps,
      snapshotOf(kit),
      { title: "Revisão", category: "Geral", pinAsTask: true },
      { start: at("14:00"), end: at("15:30") },
    );
    const [created] = kit.store.getState().tasks;
    expect(created).toMatchObject({ id: "task-new", estimate: 90, type: "standard" });
    expect(created.schedule).toMatchObject({
      id: "sched-new",
      startDate: "2026-03-10T14:00:00.000Z",
    });
  });

  it("a dropped task's temporary slot becomes the backend's", async () => {
    const kit = operationKit();
    seed(kit);
    await dropTaskOnCalendar(
      kit.deps,
      snapshotOf(kit),
      draggedTaskFrom(openTask),
      at("10:00"),
      at("10:30"),
    );
    const dropped = kit.store.getState().tasks.find((candidate) => candidate.id === "task-2");
    expect(dropped?.schedule?.id).toBe("sched-new");
  });
});

describe("changes that do nothing", () => {
  it.each([
    [
      "a Google event moved",
      (deps: OperationDeps, s: PlannerSnapshot) =>
        moveOrResize(deps, s, "google-abc", at("09:00"), at("10:00")),
    ],
    [
      "a task released where it was (a click on its card)",
      (deps: OperationDeps, s: PlannerSnapshot) =>
        moveOrResize(deps, s, "task-1", at("14:00"), at("14:30")),
    ],
    [
      "a standalone event released where it was",
      (deps: OperationDeps, s: PlannerSnapshot) =>
        moveOrResize(deps, s, "sched-a", new Date(event.startDate), new Date(event.endDate)),
    ],
    [
      "an unscheduled task's schedule removed",
      (deps: OperationDeps, s: PlannerSnapshot) =>
        // An unscheduled task has no item of its own: one shaped like a task item stands in.
        removeSchedule(deps, s, { ...itemOf(s, "task-1"), id: "task-2" }),
    ],
  ])("%s sends nothing", async (_, run) => {
    const kit = operationKit();
    seed(kit);
    await run(kit.deps, snapshotOf(kit));
    expect(kit.calls).toEqual([]);
  });

  it("rescheduling a 10-minute item asks for a 15-minute slot in the day window", async () => {
    const kit = operationKit();
    const short = task({
      schedule: taskSchedule(at("14:00").toISOString(), at("14:10").toISOString()),
    });
    seed(kit, [short]);
    const snapshot = snapshotOf(kit);
    const day = new Date(2026, 2, 12);
    await rescheduleToDay(kit.deps, snapshot, itemOf(snapshot, "task-1"), day, {
      startTime: "09:00",
      endTime: "18:00",
    });
    const [, , dates] = kit.calls[0] as [string, string, { startDate: string; endDate: string }];
    expect(new Date(dates.startDate)).toEqual(new Date(2026, 2, 12, 9, 0));
    expect(new Date(dates.endDate)).toEqual(new Date(2026, 2, 12, 9, 15));
  });
});
