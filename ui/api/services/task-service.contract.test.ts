// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { UUID_PATTERN } from "../records/rules";
import type { NewTask } from "../records/task-records";
import { StaleRecordError } from "../client/stale-record-error";
import { createTaskService, TASK_CHANGED_ELSEWHERE } from "./task-service";

const server = realServerForThisFile();

const reading: NewTask = {
  title: "Ler o capítulo 3",
  group: "Estudo",
  type: "standard",
  estimate: 45,
  status: "ToDo",
};

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

async function tasks() {
  const session = await signedInSession(server().url);
  const effects = { playCompletionCue: vi.fn(), notify: vi.fn(), windowHasFocus: () => false };
  return { session, effects, service: createTaskService(session.client, () => effects) };
}

describe("TaskService against the real server", () => {
  it("creates a task and lists it with its group and no slot", async () => {
    const { service } = await tasks();

    const [id] = await service.createTasks([reading]);

    expect(id).toMatch(UUID_PATTERN);
    const listed = await service.getTasksWithSchedules();
    expect(listed).toEqual([
      expect.objectContaining({
        id,
        title: reading.title,
        group: "Estudo",
        status: "ToDo",
        schedule: null,
      }),
    ]);
    expect((await service.getTasks()).map((task) => task.id)).toEqual([id]);
    expect(await service.getTaskGroups()).toContain("Estudo");
  });

  it("renames and resizes a task", async () => {
    const { service } = await tasks();
    const [id] = await service.createTasks([reading]);

    await service.updateTask(id, { title: "Ler o capítulo 4" });
    await service.updateTask(id, { estimate: 5, type: "quick" });

    expect(await service.getTasks()).toEqual([
      expect.objectContaining({ id, title: "Ler o capítulo 4", estimate: 5, type: "quick" }),
    ]);
  });

  it("changes several tasks in one batch", async () => {
    const { service } = await tasks();
    const [first, second] = await service.createTasks([reading, reading]);

    await service.updateTasksBatch([
      { id: first, estimate: 10 },
      { id: second, group: "Casa" },
    ]);

    const byId = new Map((await service.getTasks()).map((task) => [task.id, task]));
    expect(byId.get(first)).toMatchObject({ estimate: 10, group: "Estudo" });
    expect(byId.get(second)).toMatchObject({ estimate: 45, group: "Casa" });
  });

  it("completes a task, which then leaves the pending list", async () => {
    const { service, effects } = await tasks();
    const [id] = await service.createTasks([reading]);

    const result = await service.updateTaskStatus(id, "Completed");

    expect(result).toMatchObject({ id, status: "Completed" });
    expect(effects.playCompletionCue).toHaveBeenCalledTimes(1);
    expect(effects.notify).toHaveBeenCalledWith("Tarefa concluída", "Mais uma fora da lista.");
    expect(await service.getTasksWithSchedules(true)).toEqual([]);
    expect(await service.getTasksWithSchedules(false)).toHaveLength(1);
  });

  it("deletes tasks one by one and in a batch", async () => {
    const { service } = await tasks();
    const [first, second, third] = await service.createTasks([reading, reading, reading]);

    await service.deleteTask(first);
    await service.deleteTasksBatch([second, third]);

    expect(await service.getTasks()).toEqual([]);
  });

  describe("when two devices edit one task", () => {
    async function twoDevices() {
      const phone = await tasks();
      const laptop = createTaskService(phone.session.client, () => phone.effects);
      const [id] = await phone.service.createTasks([reading]);
      await phone.service.getTasksWithSchedules();
      await laptop.getTasksWithSchedules();
      return { phone: phone.service, laptop, id };
    }

    it("refuses the edit of the device that read it last before the other's change", async () => {
      const { phone, laptop, id } = await twoDevices();

      await phone.updateTask(id, { title: "Ler o capítulo 4" });
      const refused = await laptop.updateTask(id, { title: "Reler" }).catch((e: unknown) => e);
      const refusedStatus = await laptop.updateTaskStatus(id, "Completed").catch((e: unknown) => e);

      expect(refused).toBeInstanceOf(StaleRecordError);
      expect(refused).toHaveProperty("message", TASK_CHANGED_ELSEWHERE);
      expect(refusedStatus).toBeInstanceOf(StaleRecordError);
      expect(await phone.getTasks()).toEqual([
        expect.objectContaining({ id, title: "Ler o capítulo 4", status: "ToDo" }),
      ]);

      // Once it has read the task again, its edit lands.
      await laptop.getTasksWithSchedules();
      await laptop.updateTask(id, { title: "Reler" });
      expect(await phone.getTasks()).toEqual([expect.objectContaining({ title: "Reler" })]);
    });

    it("never refuses a device's own quick edits, one after another or at once", async () => {
      const { phone, id } = await twoDevices();

      await phone.updateTask(id, { title: "Um" });
      await phone.updateTaskStatus(id, "InProgress");
      await Promise.all([
        phone.updateTask(id, { title: "Dois" }),
        phone.updateTask(id, { estimate: 20 }),
        phone.updateTaskStatus(id, "Completed"),
      ]);

      expect(await phone.getTasks()).toEqual([
        expect.objectContaining({ title: "Dois", estimate: 20, status: "Completed" }),
      ]);
    });
  });

  it("cannot touch another user's task", async () => {
    const owner = await tasks();
    const [id] = await owner.service.createTasks([reading]);
    const intruder = await tasks();

    await expect(intruder.service.deleteTask(id)).rejects.toThrow("Failed to delete task");
    expect(await owner.service.getTasks()).toHaveLength(1);
  });
});
