import type { ActiveTaskData } from "@/foundation/events/active-task-data";
import { alertKey, endAlertText, shouldAlert } from "./end-alert";

const record = (changes: Partial<ActiveTaskData> = {}): ActiveTaskData => ({
  id: "task-1",
  title: "Relatório",
  time_remaining: 0,
  progress: 0,
  event_type: "Trabalho",
  end_time: "2026-03-10T14:00:00.000Z",
  ...changes,
});

describe("shouldAlert", () => {
  it.each([
    ["from 1 to 0 on an open task", 1, 0, record(), null, true],
    [
      "from 1 to 0 with no status (counts as to do)",
      1,
      0,
      record({ status: undefined }),
      null,
      true,
    ],
    ["from several minutes straight to 0 (the window slept)", 14, 0, record(), null, true],
    ["still counting", 2, 1, record(), null, false],
    ["staying at 0", 0, 0, record(), null, false],
    ["first read of a finished task (nothing seen before)", null, 0, record(), null, false],
    ["a completed task", 1, 0, record({ status: "Completed" }), null, false],
    ["this countdown already alerted", 1, 0, record(), alertKey(record()), false],
    [
      "the same task's new countdown (started again, or more time)",
      1,
      0,
      record({ end_time: "2026-03-10T15:00:00.000Z" }),
      alertKey(record()),
      true,
    ],
    [
      "another task's countdown alerted before",
      1,
      0,
      record(),
      alertKey(record({ id: "x" })),
      true,
    ],
  ])("%s", (_, previous, remaining, task, alerted, expected) => {
    expect(shouldAlert(previous, remaining, task, alerted)).toBe(expected);
  });
});

describe("endAlertText", () => {
  it.each([
    ["Relatório", "Relatório"],
    ["", "Sua tarefa chegou ao fim."],
  ])("for the title %j the body is %j", (title, body) => {
    expect(endAlertText(record({ title }))).toEqual({ title: "Tempo esgotado", body });
  });
});
