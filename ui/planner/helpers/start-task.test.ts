import { readActiveTaskData } from "@/foundation/events/active-task-data";
import { createEventService } from "@/foundation/events/event-service";
import { createTaskWindowService } from "@/foundation/events/task-window-service";
import { MemoryStorage } from "@/test/memory-storage";
import type { CalendarItem } from "../store/calendar-item";
import { task, taskSchedule } from "../store/test-records";
import { startTask } from "./start-task";

const item: CalendarItem = {
  id: "task-1",
  title: "Relatório",
  start: new Date("2026-03-10T12:00:00.000Z"),
  end: new Date("2026-03-10T12:50:00.000Z"),
  type: "Trabalho",
  categoryId: "cat-1",
  categoryColor: "green",
  status: "ToDo",
  taskType: "standard",
};
const scheduled = task({
  schedule: taskSchedule("2026-03-10T12:00:00.000Z", "2026-03-10T12:50:00.000Z"),
});

/** The foundation's real services over a bus and a host that only record what they are asked. */
function wiring() {
  const order: string[] = [];
  const storage = new MemoryStorage();
  const events = createEventService({
    emit: async (event) => void order.push(`event ${event}`),
    listen: async () => () => {},
  });
  const commands: Array<[string, unknown]> = [];
  const taskWindow = createTaskWindowService(async (cmd, args) => {
    order.push(`command ${cmd}`);
    commands.push([cmd, args]);
  });
  return { order, storage, events, taskWindow, commands };
}

describe("startTask", () => {
  it.each([
    [
      "a task running now counts down from its scheduled end",
      scheduled,
      "2026-03-10T12:20:30.000Z",
      { time_remaining: 30, end_time: "2026-03-10T12:50:00.000Z", total_duration: 50 },
    ],
    [
      "at its very end it has no minutes left",
      scheduled,
      "2026-03-10T12:50:00.000Z",
      { time_remaining: 0, end_time: "2026-03-10T12:50:00.000Z", total_duration: 50 },
    ],
    [
      "outside its slot it counts its estimate",
      { ...scheduled, estimate: 25 },
      "2026-03-10T14:00:00.000Z",
      { time_remaining: 25, end_time: "2026-03-10T14:25:00.000Z", total_duration: 25 },
    ],
    [
      "an unscheduled task without an estimate counts 15 minutes",
      task({ estimate: null }),
      "2026-03-10T12:20:00.000Z",
      { time_remaining: 15, end_time: "2026-03-10T12:35:00.000Z", total_duration: 15 },
    ],
  ])("%s", async (_case, listed, now, expected) => {
    const w = wiring();
    await startTask(item, [listed], { ...w, now: new Date(now) });
    expect(readActiveTaskData(w.storage)).toEqual({
      id: "task-1",
      title: "Relatório",
      progress: 0,
      event_type: "Trabalho",
      category_id: "cat-1",
      category_color: "green",
      start_time: new Date(now).toISOString(),
      status: "ToDo",
      ...expected,
    });
    expect(w.commands).toEqual([
      [
        "open_task_window",
        {
          taskData: {
            title: "Relatório",
            time_remaining: expected.time_remaining,
            progress: 0,
            event_type: "Trabalho",
          },
        },
      ],
    ]);
  });

  it("stores the record, then announces it, then opens the window", async () => {
    const w = wiring();
    await startTask({ ...item, type: "", categoryId: undefined }, [], w);
    expect(w.order).toEqual(["event active-task-changed", "command open_task_window"]);
    expect(readActiveTaskData(w.storage)).toMatchObject({ event_type: "Geral", category_id: null });
  });

  it("logs a failure and never raises", async () => {
    const w = wiring();
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const full = new MemoryStorage();
    full.setItem = () => {
      throw new Error("quota exceeded");
    };
    await expect(startTask(item, [], { ...w, storage: full })).resolves.toBeUndefined();
    expect(logged).toHaveBeenCalledWith("Error opening task window:", expect.any(Error));
    expect(w.commands).toEqual([]);
    logged.mockRestore();
  });
});
