import type { Task } from "@/api/records/task-records";
import { schedule, task, taskSchedule } from "@/planner/store/test-records";
import { chooseNextTask, nextTaskRecord, timeUntilStart, type NextTask } from "./next-task";

/** A local time on 10 March 2026, so "before midnight" means the machine's own midnight. */
const at = (hour: number, minute = 0, second = 0) => new Date(2026, 2, 10, hour, minute, second);
const iso = (date: Date) => date.toISOString();
const plus = (date: Date, minutes: number) => new Date(date.getTime() + minutes * 60_000);

function scheduled(id: string, start: Date, minutes: number, changes: Partial<Task> = {}): Task {
  return task({
    id,
    title: `Tarefa ${id}`,
    schedule: taskSchedule(iso(start), iso(plus(start, minutes)), `sched-${id}`),
    ...changes,
  });
}

describe("timeUntilStart", () => {
  it.each([
    ["90 s ahead", 90_000, 2],
    ["60 s ahead", 60_000, 1],
    ["1 s ahead", 1_000, 1],
    ["starting now", 0, 0],
    ["started a minute ago", -60_000, 0],
  ])("%s is %d", (_, ms, minutes) => {
    const now = at(14, 58);
    expect(timeUntilStart(new Date(now.getTime() + ms), now)).toBe(minutes);
  });
});

describe("chooseNextTask", () => {
  const now = at(14, 58, 30);

  it("offers the open task of today that starts first, with the minutes until it starts", () => {
    const tasks = [
      scheduled("late", at(18), 30),
      scheduled("soon", at(15), 45),
      scheduled("later", at(16), 30),
    ];
    expect(chooseNextTask(tasks, "done", now)).toEqual({
      id: "soon",
      title: "Tarefa soon",
      startDate: iso(at(15)),
      endDate: iso(at(15, 45)),
      timeUntilStart: 2,
    });
  });

  it.each([
    ["the task just done", [scheduled("done", at(15), 30)]],
    ["a completed task", [scheduled("a", at(15), 30, { status: "Completed" })]],
    ["a task flagged completed", [scheduled("a", at(15), 30, { completed: true })]],
    ["a task without a schedule", [task({ id: "a", schedule: null })]],
    ["a task that started before now", [scheduled("a", at(14, 58), 30)]],
    ["a task that starts at midnight", [scheduled("a", at(24), 30)]],
    ["a task tomorrow", [scheduled("a", at(33), 30)]],
  ])("offers nothing when the only other task is %s", (_, tasks) => {
    expect(chooseNextTask(tasks, "done", now)).toBeNull();
  });

  it("offers a task starting at this very moment, to start now", () => {
    const next = chooseNextTask([scheduled("a", now, 30)], "done", now);
    expect(next?.timeUntilStart).toBe(0);
  });

  it("offers a task at 23:59 late in the evening, but not one past midnight", () => {
    const evening = at(23, 50);
    const tasks = [scheduled("tomorrow", at(24, 5), 30), scheduled("tonight", at(23, 59), 30)];
    expect(chooseNextTask(tasks, "done", evening)?.id).toBe("tonight");
    expect(chooseNextTask([tasks[0]], "done", evening)).toBeNull();
  });
});

describe("nextTaskRecord", () => {
  const next: NextTask = {
    id: "t2",
    title: "Revisão",
    startDate: iso(at(15)),
    endDate: iso(at(15, 45)),
    timeUntilStart: 2,
  };
  const listed = (start: Date, end: Date) =>
    schedule({ id: "s2", taskId: "t2", startDate: iso(start), endDate: iso(end) });

  it.each([
    [
      "before its slot it counts the slot's whole length from now (14:58 → ends 15:43)",
      [listed(at(15), at(15, 45))],
      at(14, 58),
      { time_remaining: 45, total_duration: 45, end_time: iso(at(15, 43)) },
    ],
    [
      "inside its slot it counts down to the slot's end",
      [listed(at(15), at(15, 45))],
      at(15, 20, 30),
      { time_remaining: 25, total_duration: 45, end_time: iso(at(15, 45)) },
    ],
    [
      "the listed slot wins over the one it was offered with",
      [schedule({ id: "x", taskId: "other" }), listed(at(15, 30), at(16, 30))],
      at(15, 0),
      { time_remaining: 60, total_duration: 60, end_time: iso(at(16)) },
    ],
    [
      "without a listed slot it counts the offered slot's length",
      [schedule({ id: "x", taskId: "other" })],
      at(14, 58),
      { time_remaining: 45, total_duration: 45, end_time: iso(at(15, 43)) },
    ],
  ])("%s", (_, schedules, now, expected) => {
    expect(nextTaskRecord(next, schedules, now)).toEqual({
      id: "t2",
      title: "Revisão",
      progress: 0,
      event_type: "work",
      start_time: iso(now),
      status: "ToDo",
      ...expected,
    });
  });
});
