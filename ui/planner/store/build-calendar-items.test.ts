import { buildCalendarItems } from "./build-calendar-items";
import type { CalendarItem } from "./calendar-item";
import { category, schedule, task, taskSchedule } from "./test-records";

const slot = taskSchedule("2026-03-10T09:00:00.000Z", "2026-03-10T09:30:00.000Z");

const google: CalendarItem = {
  id: "g-1",
  title: "Reunião",
  start: new Date("2026-03-10T15:00:00.000Z"),
  end: new Date("2026-03-10T16:00:00.000Z"),
  type: "Google Calendar",
  status: "Completed",
  isGoogleEvent: true,
  color: "#4285f4",
};

describe("buildCalendarItems", () => {
  it("lists scheduled tasks, then standalone schedules, then Google events, skipping unscheduled tasks", () => {
    const items = buildCalendarItems(
      [
        task({ id: "a", schedule: slot }),
        task({ id: "unscheduled" }),
        task({ id: "b", schedule: slot }),
      ],
      [schedule({ id: "s" })],
      [google],
      [],
    );
    expect(items.map((item) => item.id)).toEqual(["a", "b", "s", "g-1"]);
    expect(items[3]).toBe(google);
  });

  it("turns a task into a task item", () => {
    const [item] = buildCalendarItems(
      [
        task({
          status: "InProgress",
          type: "quick",
          comment: "",
          categoryId: null,
          schedule: slot,
        }),
      ],
      [],
      [],
      [],
    );
    expect(item).toEqual({
      id: "task-1",
      title: "Relatório",
      start: new Date("2026-03-10T09:00:00.000Z"),
      end: new Date("2026-03-10T09:30:00.000Z"),
      type: "Trabalho",
      categoryColor: null,
      status: "ToDo",
      taskType: "quick",
      comment: null,
    });
  });

  it('shows an empty standalone schedule as an "Evento" of type "Geral"', () => {
    const [item] = buildCalendarItems(
      [],
      [schedule({ title: "", type: null, isCanceled: true })],
      [],
      [],
    );
    expect(item).toMatchObject({
      title: "Evento",
      type: "Geral",
      status: "ToDo",
      isCanceled: true,
    });
    expect(item).not.toHaveProperty("taskType");
    expect(item).not.toHaveProperty("categoryId");
  });

  describe("the category colour", () => {
    const listed = [category({ id: "c1", color: "green" }), category({ id: "c2", color: null })];
    it.each([
      ["the listed category's colour wins", "c1", "red", "green"],
      ["the embedded colour when the listed one has none", "c2", "red", "red"],
      ["the embedded colour for an unknown category", "c9", "teal", "teal"],
      ["null when neither has one", "c2", null, null],
    ])("%s", (_case, categoryId, embedded, expected) => {
      const [fromTask, fromSchedule] = buildCalendarItems(
        [task({ categoryId, category: { color: embedded }, schedule: slot })],
        [schedule({ categoryId, category: { id: categoryId, name: "x", color: embedded } })],
        [],
        listed,
      );
      expect([fromTask.categoryId, fromTask.categoryColor]).toEqual([categoryId, expected]);
      expect([fromSchedule.categoryId, fromSchedule.categoryColor]).toEqual([categoryId, expected]);
    });
  });

  it("gives an occurrence its series' rule in words, and a task of its own none", () => {
    const weekly = {
      id: "series-1",
      title: "Caminhar",
      rule: "FREQ=WEEKLY;BYDAY=MO,WE",
      startDate: "2026-03-09",
      time: "06:30",
      timeZone: "America/Sao_Paulo",
      group: "Saúde",
      categoryId: null,
      type: "standard" as const,
      estimate: 30,
      comment: null,
      createdAt: "2026-03-01T10:00:00.000Z",
      updatedAt: "2026-03-01T10:00:00.000Z",
    };
    const items = buildCalendarItems(
      [
        task({ id: "a", schedule: slot, seriesId: "series-1", occurrenceDate: "2026-03-10" }),
        task({ id: "b", schedule: slot, seriesId: "series-2", occurrenceDate: "2026-03-10" }),
        task({ id: "c", schedule: slot }),
      ],
      [],
      [],
      [],
      [weekly],
    );
    expect(items.map((item) => item.repeatText)).toEqual([
      "Toda segunda e quarta às 06:30",
      "Repete",
      undefined,
    ]);
  });
});
