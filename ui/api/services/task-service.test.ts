// @vitest-environment node
import type { Mock } from "vitest";
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { ID, task as listedTask, taskStatusResult } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { ValidationError } from "../records/validation-error";
import type { TaskCompletionEffects } from "./task-completion-effects";
import { createTaskService, type TaskService } from "./task-service";

let h: ClientHarness;
type Log = (...args: unknown[]) => void;
let errors: Mock<Log>;
let effects: TaskCompletionEffects & { playCompletionCue: Mock<() => void>; notify: Mock<Log> };
let focused: boolean;
let service: TaskService;

beforeEach(async () => {
  h = await createClientHarness();
  errors = vi.fn<Log>();
  vi.spyOn(console, "error").mockImplementation(errors);
  focused = true;
  effects = {
    playCompletionCue: vi.fn<() => void>(),
    notify: vi.fn<Log>(),
    windowHasFocus: () => focused,
  };
  service = createTaskService(h.client, () => effects);
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

// Fields a task record does not declare travel on untouched.
const task = { ...listedTask, surplus: "kept" };
const { schedule, ...unscheduledTask } = task;

describe("TaskService requests", () => {
  it.each<[string, RequestCase<TaskService>]>([
    [
      "task groups",
      {
        call: (s) => s.getTaskGroups(),
        method: "GET",
        url: "/tasks/groups",
        reply: { status: 200, body: ["Estudo"] },
        result: ["Estudo"],
      },
    ],
    [
      "creating",
      {
        call: (s) =>
          s.createTasks([
            { title: "Ler", group: "Estudo", type: "quick", estimate: 5, status: "ToDo" },
          ]),
        method: "POST",
        url: "/tasks",
        body: {
          tasks: [{ title: "Ler", group: "Estudo", type: "quick", estimate: 5, status: "ToDo" }],
        },
        reply: { status: 201, body: [{ id: "new-1", title: "Ler" }] },
        result: ["new-1"],
      },
    ],
    [
      "listing",
      {
        call: (s) => s.getTasks(),
        method: "GET",
        url: "/tasks",
        reply: { status: 200, body: [unscheduledTask] },
        result: [unscheduledTask],
      },
    ],
    [
      "listing with schedules",
      {
        call: (s) => s.getTasksWithSchedules(),
        method: "GET",
        url: "/tasks/schedules",
        reply: { status: 200, body: [task, { ...task, id: "t2", schedule: null }] },
        result: [task, { ...task, id: "t2", schedule: null }],
      },
    ],
    [
      "listing pending only",
      {
        call: (s) => s.getTasksWithSchedules(true),
        method: "GET",
        url: "/tasks/schedules?pendingOnly=true",
        reply: { status: 200, body: [] },
        result: [],
      },
    ],
    [
      "reopening",
      {
        call: (s) => s.updateTaskStatus(ID, "ToDo"),
        method: "PATCH",
        url: `/tasks/${ID}`,
        body: { status: "ToDo" },
        reply: { status: 200, body: { ...taskStatusResult, status: "ToDo", extra: 1 } },
        result: { ...taskStatusResult, status: "ToDo" },
      },
    ],
    [
      "deleting an odd id, encoded",
      {
        call: (s) => s.deleteTask("a/b?c"),
        method: "DELETE",
        url: "/tasks/a%2Fb%3Fc",
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "renaming",
      {
        call: (s) => s.updateTask(ID, { title: "Ler mais" }),
        method: "PUT",
        url: `/tasks/${ID}`,
        body: { title: "Ler mais" },
        reply: { status: 200, body: { ...task, title: "Ler mais" } },
        result: { ...task, title: "Ler mais" },
      },
    ],
    [
      "batch update",
      {
        call: (s) => s.updateTasksBatch([{ id: ID, estimate: 30 }]),
        method: "POST",
        url: "/tasks/batch/update",
        body: { updates: [{ id: ID, estimate: 30 }] },
        reply: { status: 200, body: { updated: 1 } },
        result: { updated: 1 },
      },
    ],
    [
      "batch delete",
      {
        call: (s) => s.deleteTasksBatch([ID]),
        method: "POST",
        url: "/tasks/batch/delete",
        body: { ids: [ID] },
        reply: { status: 200, body: {} },
        result: undefined,
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });
});

describe("TaskService failures", () => {
  it.each<[string, (s: TaskService) => Promise<unknown>, string, string]>([
    [
      "getTaskGroups",
      (s) => s.getTaskGroups(),
      "Error fetching task groups:",
      "Failed to fetch task groups",
    ],
    ["createTasks", (s) => s.createTasks([]), "Error creating tasks:", "Failed to create tasks"],
    ["getTasks", (s) => s.getTasks(), "Error fetching tasks:", "Failed to fetch tasks"],
    [
      "getTasksWithSchedules",
      (s) => s.getTasksWithSchedules(),
      "Error fetching tasks with schedules:",
      "Failed to fetch tasks with schedules",
    ],
    [
      "updateTaskStatus",
      (s) => s.updateTaskStatus(ID, "InProgress"),
      "Error updating task status:",
      "Failed to update task status",
    ],
    ["deleteTask", (s) => s.deleteTask(ID), "Error deleting task:", "Failed to delete task"],
    [
      "updateTask",
      (s) => s.updateTask(ID, { group: "x" }),
      "Error updating task:",
      "Failed to update task",
    ],
    [
      "updateTasksBatch",
      (s) => s.updateTasksBatch([]),
      "Error updating task batch:",
      "Failed to update tasks",
    ],
    [
      "deleteTasksBatch",
      (s) => s.deleteTasksBatch([]),
      "Error deleting task batch:",
      "Failed to delete tasks",
    ],
  ])("%s logs %j and fails with %j alone", async (_name, call, logText, failText) => {
    const failure = await call(service).catch((e: unknown) => e);

    expect(failure).toEqual(new Error(failText));
    expect(failure).not.toHaveProperty("status");
    expect(errors).toHaveBeenCalledWith(logText, expect.anything());
  });

  it.each<[string, (s: TaskService) => Promise<unknown>, string, unknown, string]>([
    [
      "a task without its status",
      (s) => s.getTasksWithSchedules(),
      "/tasks/schedules",
      [task, { ...task, status: undefined }],
      "Failed to fetch tasks with schedules",
    ],
    [
      "a slot whose end is not a timestamp",
      (s) => s.getTasksWithSchedules(true),
      "/tasks/schedules",
      [{ ...task, schedule: { ...schedule, endDate: "amanhã" } }],
      "Failed to fetch tasks with schedules",
    ],
    [
      "a task list that is not a list",
      (s) => s.getTasksWithSchedules(),
      "/tasks/schedules",
      { tasks: [task] },
      "Failed to fetch tasks with schedules",
    ],
    [
      "a task of an unknown type",
      (s) => s.getTasks(),
      "/tasks",
      [{ ...unscheduledTask, type: "epic" }],
      "Failed to fetch tasks",
    ],
  ])("reports %s instead of passing it on", async (_name, call, path, body, failText) => {
    h.stub.on("GET", path, { status: 200, body });
    await expect(call(service)).rejects.toThrow(failText);
    expect(errors).toHaveBeenCalledWith(expect.any(String), expect.any(ValidationError));
  });

  it("fails on a status reply that breaks its record", async () => {
    h.stub.on("PATCH", `/tasks/${ID}`, { status: 200, body: { ...taskStatusResult, id: "42" } });
    await expect(service.updateTaskStatus(ID, "ToDo")).rejects.toThrow(
      "Failed to update task status",
    );
  });
});

describe("completing a task", () => {
  it("plays the cue before the request, without a notice while the window has the focus", async () => {
    let cuesBeforeRequest = -1;
    h.stub.on("PATCH", `/tasks/${ID}`, () => {
      cuesBeforeRequest = effects.playCompletionCue.mock.calls.length;
      return { status: 200, body: taskStatusResult };
    });

    await service.updateTaskStatus(ID, "Completed");

    expect(cuesBeforeRequest).toBe(1);
    expect(effects.notify).not.toHaveBeenCalled();
  });

  it("also notifies while another application is in front", async () => {
    focused = false;
    h.stub.on("PATCH", `/tasks/${ID}`, { status: 200, body: taskStatusResult });

    await service.updateTaskStatus(ID, "Completed");

    expect(effects.notify).toHaveBeenCalledWith("Tarefa concluída", "Mais uma fora da lista.");
  });

  it("has played the cue when the request fails", async () => {
    h.stub.on("PATCH", `/tasks/${ID}`, { status: 500 });
    await expect(service.updateTaskStatus(ID, "Completed")).rejects.toThrow(
      "Failed to update task status",
    );
    expect(effects.playCompletionCue).toHaveBeenCalledTimes(1);
  });

  it("fails an unknown status before any request, and plays nothing for other statuses", async () => {
    await expect(service.updateTaskStatus(ID, "Done" as never)).rejects.toThrow(
      "Failed to update task status",
    );
    h.stub.on("PATCH", `/tasks/${ID}`, { status: 200, body: taskStatusResult });
    await service.updateTaskStatus(ID, "InProgress");

    expect(h.stub.requests).toHaveLength(1);
    expect(effects.playCompletionCue).not.toHaveBeenCalled();
  });

  it("survives a cue that throws", async () => {
    effects.playCompletionCue.mockImplementation(() => {
      throw new Error("no audio");
    });
    h.stub.on("PATCH", `/tasks/${ID}`, { status: 200, body: taskStatusResult });
    await expect(service.updateTaskStatus(ID, "Completed")).resolves.toMatchObject({ id: ID });
  });
});
