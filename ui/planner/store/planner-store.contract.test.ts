// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createPlannerStore } from "./planner-store";
import { countingServices, plannerServicesFor } from "./planner-test-services";

const server = realServerForThisFile();

async function plannerWithData() {
  const session = await signedInSession(server().url);
  const real = plannerServicesFor(session.client);
  const { createCategoryService } = await import("@/api/services/category-service");
  const { createTaskService } = await import("@/api/services/task-service");
  const { createScheduleService } = await import("@/api/services/schedule-service");
  const categories = createCategoryService(session.client);
  const tasks = createTaskService(session.client, () => null);
  const schedules = createScheduleService(session.client);
  const work = await categories.createCategory("Trabalho");
  const [scheduledId, looseId] = await tasks.createTasks([
    { title: "Relatório", group: "Trabalho", type: "standard", estimate: 30, status: "ToDo" },
    { title: "Ligar", group: "Trabalho", type: "quick", estimate: 5, status: "ToDo" },
  ]);
  await schedules.createSchedule({
    taskId: scheduledId,
    startTime: "2026-03-10T12:00:00.000Z",
    endTime: "2026-03-10T12:30:00.000Z",
  });
  const lunch = await schedules.createSchedule({
    title: "Almoço",
    type: "Pessoal",
    startTime: "2026-03-10T15:00:00.000Z",
    endTime: "2026-03-10T16:00:00.000Z",
  });
  const counting = countingServices(real);
  return { session, real, ...counting, work, scheduledId, looseId, lunch, schedules };
}

describe("the planner store against the real server", () => {
  it("loads tasks, standalone schedules, categories and the Google status once", async () => {
    const { services, calls, work, scheduledId, looseId, lunch } = await plannerWithData();
    const store = createPlannerStore(services);
    await store.operations.ensureLoaded();
    const state = store.getState();

    expect(state.tasks.map((task) => task.id).sort()).toEqual([scheduledId, looseId].sort());
    expect(state.tasks.find((task) => task.id === scheduledId)?.schedule).not.toBeNull();
    expect(state.schedulesWithoutTasks.map((schedule) => schedule.id)).toEqual([lunch.id]);
    expect(state.categories.map((category) => category.id)).toContain(work.id);
    expect(state).toMatchObject({
      hasLoadedTasks: true,
      isLoadingTasks: false,
      isLoadingSchedules: false,
      tasksError: null,
      googleConnected: false,
      hasLoadedGoogle: true,
    });

    await store.operations.ensureLoaded();
    expect(calls).toMatchObject({ tasks: 1, schedules: 1, categories: 1, status: 1 });
  });

  it("keeps what it had when a load fails, and retries only that load", async () => {
    const { services, calls, failNext } = await plannerWithData();
    const store = createPlannerStore(services);
    const seeded = [{ ...(await services.tasks.getTasksWithSchedules())[0], title: "antes" }];
    calls.tasks = 0;
    store.operations.setTasks(seeded);
    failNext.tasks = 1;
    failNext.categories = 1;
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});

    await store.operations.ensureLoaded();
    expect(store.getState()).toMatchObject({
      tasks: seeded,
      tasksError: "tasks refused on purpose",
      hasLoadedTasks: true,
      isLoadingTasks: false,
    });
    expect(logged).toHaveBeenCalledWith("Error fetching tasks with schedules:", expect.any(Error));
    expect(logged).toHaveBeenCalledWith("Error fetching categories:", expect.any(Error));

    await store.operations.ensureLoaded();
    expect(calls).toMatchObject({ tasks: 2, schedules: 1, categories: 2, status: 1 });
    expect(store.getState().tasksError).toBeNull();
    expect(store.getState().tasks).toHaveLength(2);
    logged.mockRestore();
  });

  it("patches only its local copy, in the documented places", async () => {
    const { services } = await plannerWithData();
    const store = createPlannerStore(services);
    await store.operations.ensureLoaded();
    const [first] = store.getState().tasks;
    const ops = store.operations;

    ops.addTaskLocal({ ...first, id: "temp-1", title: "Nova" });
    expect(store.getState().tasks[0].id).toBe("temp-1");
    ops.replaceTaskId("temp-1", "real-1");
    ops.applyTaskPatch("real-1", { title: "Renomeada" });
    expect(store.getState().tasks[0]).toMatchObject({ id: "real-1", title: "Renomeada" });
    ops.removeTaskLocal("real-1");
    expect(store.getState().tasks.map((task) => task.id)).not.toContain("real-1");

    const lunch = store.getState().schedulesWithoutTasks[0];
    ops.addStandaloneSchedule({ ...lunch, id: "temp-2" });
    expect(store.getState().schedulesWithoutTasks.map((item) => item.id)).toEqual([
      lunch.id,
      "temp-2",
    ]);

    const categoryIds = store.getState().categories.map((category) => category.id);
    ops.applyDefaultCategory(categoryIds[0]);
    expect(store.getState().categories.filter((category) => category.isDefault)).toHaveLength(1);
    ops.applyDefaultCategory(null);
    expect(store.getState().categories.some((category) => category.isDefault)).toBe(false);
  });

  it("forgets everything on reset and drops answers that arrive afterwards", async () => {
    const { services } = await plannerWithData();
    const store = createPlannerStore(services);
    const loading = store.operations.ensureLoaded();
    store.reset();
    await loading;
    expect(store.getState()).toMatchObject({
      tasks: [],
      schedulesWithoutTasks: [],
      categories: [],
      isLoadingTasks: false,
      hasLoadedTasks: false,
      hasLoadedGoogle: false,
    });
    await store.operations.ensureLoaded();
    expect(store.getState().tasks).toHaveLength(2);
  });
});
