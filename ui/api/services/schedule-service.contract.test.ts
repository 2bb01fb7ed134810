// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createScheduleService } from "./schedule-service";
import { createTaskService } from "./task-service";

const server = realServerForThisFile();

const nineOClock = "2026-03-02T12:00:00.000Z";
const tenOClock = "2026-03-02T13:00:00.000Z";
const elevenOClock = "2026-03-02T14:00:00.000Z";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

async function planner() {
  const session = await signedInSession(server().url);
  const tasks = createTaskService(session.client, () => null);
  const [taskId] = await tasks.createTasks([
    { title: "Revisar", group: "Estudo", type: "standard", estimate: 60, status: "ToDo" },
  ]);
  return { tasks, taskId, schedules: createScheduleService(session.client) };
}

const instant = (text: string) => new Date(text).getTime();

describe("ScheduleService against the real server", () => {
  it("places a task, moves the slot's end and removes it", async () => {
    const { tasks, taskId, schedules } = await planner();

    const slot = await schedules.createSchedule({
      startTime: nineOClock,
      endTime: tenOClock,
      taskId,
    });
    expect(slot).toMatchObject({ taskId, isCanceled: false });
    expect(instant(slot.startDate)).toBe(instant(nineOClock));
    expect((await tasks.getTasksWithSchedules())[0].schedule).toMatchObject({ id: slot.id });

    await schedules.updateScheduleDates(slot.id, { endDate: elevenOClock });
    const [moved] = await schedules.getSchedules();
    expect(instant(moved.startDate)).toBe(instant(nineOClock));
    expect(instant(moved.endDate)).toBe(instant(elevenOClock));

    await schedules.deleteSchedule(slot.id);
    expect(await schedules.getSchedules()).toEqual([]);
  });

  it("keeps a standalone event with its title and type", async () => {
    const { schedules } = await planner();

    const event = await schedules.createSchedule({
      startTime: nineOClock,
      endTime: tenOClock,
      title: "Dentista",
      type: "health",
    });

    expect(event).toMatchObject({ taskId: null, title: "Dentista", type: "health" });
  });

  it("creates, moves and deletes slots in batches", async () => {
    const { taskId, schedules } = await planner();

    const created = await schedules.createSchedulesBatch([
      { startTime: nineOClock, endTime: tenOClock, taskId },
      { startTime: tenOClock, endTime: elevenOClock, title: "Almoço", type: "personal" },
    ]);
    expect(created).toHaveLength(2);

    const moved = await schedules.updateSchedulesBatch([
      { id: created[1].id, endDate: "2026-03-02T15:00:00.000Z" },
    ]);
    expect(moved).toHaveLength(1);

    await schedules.deleteSchedulesBatch(created.map((s) => s.id));
    expect(await schedules.getSchedules()).toEqual([]);
  });

  it("lets the day planner place a task from a starting moment", async () => {
    const { taskId, schedules } = await planner();

    const placed = await schedules.createDailySchedules([taskId], undefined, true, nineOClock);

    expect(placed).toEqual([expect.objectContaining({ taskId })]);
    expect(instant(placed[0].startDate)).toBeGreaterThanOrEqual(instant(nineOClock));
  });
});
