import { ApiError } from "@/api/client/api-error";
import { task, taskSchedule } from "../store/test-records";
import { operationKit } from "./operation-test-kit";
import { changeSeries, deleteFromSeries, makeRepeating } from "./series-operations";

// Local times, so the dates and times hold in any zone the tests run in.
const nine = new Date(2026, 2, 16, 9, 0);
const scheduled = task({
  id: "task-1",
  title: "Caminhar",
  group: "Saúde",
  categoryId: "cat-health",
  estimate: 40,
  schedule: taskSchedule(nine.toISOString(), new Date(2026, 2, 16, 9, 40).toISOString(), "s1"),
});
const occurrence = task({ id: "task-2", seriesId: "series-1", occurrenceDate: "2026-03-18" });

describe("series operations", () => {
  it("make a scheduled task repeat from its day and time, then drop the task it came from", async () => {
    const kit = operationKit();
    await makeRepeating(kit.deps, scheduled, { rule: "FREQ=WEEKLY;BYDAY=MO,WE" });
    expect(kit.calls).toEqual([
      [
        "createSeries",
        {
          title: "Caminhar",
          rule: "FREQ=WEEKLY;BYDAY=MO,WE",
          startDate: "2026-03-16",
          time: "09:00",
          estimate: 40,
          group: "Saúde",
          type: "standard",
          comment: null,
          categoryId: "cat-health",
        },
      ],
      ["deleteTask", "task-1"],
    ]);
    expect(kit.reloads.sort()).toEqual(["series", "tasks"]);
  });

  it("take the editor's time over the slot's, and none from an unscheduled task", async () => {
    const kit = operationKit();
    await makeRepeating(kit.deps, scheduled, { rule: "FREQ=DAILY", time: "07:15" });
    await makeRepeating(kit.deps, task({ id: "task-3" }), { rule: "FREQ=DAILY" });
    const created = kit.calls.filter(([name]) => name === "createSeries");
    expect(created.map(([, body]) => (body as { time: unknown }).time)).toEqual(["07:15", null]);
  });

  it.each(["this", "following", "all"] as const)(
    "send a change and a deletion with the scope %s from the occurrence's date",
    async (scope) => {
      const kit = operationKit();
      await changeSeries(kit.deps, occurrence, scope, { title: "Ler" });
      await deleteFromSeries(kit.deps, occurrence, scope);
      expect(kit.calls).toEqual([
        ["updateSeries", "series-1", scope, "2026-03-18", { title: "Ler" }],
        ["removeSeries", "series-1", scope, "2026-03-18"],
      ]);
    },
  );

  it("show the server's own words when it refuses, and reload either way", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const kit = operationKit();
    const refusal = new ApiError(
      "http",
      { method: "PUT", path: "/series/series-1" },
      {
        status: 400,
        body: { message: "A regra de repetição não é válida.", code: "INVALID_RULE" },
      },
    );
    kit.deps.services.series.update = async () => Promise.reject(refusal);
    expect(await changeSeries(kit.deps, occurrence, "all", { rule: "FREQ=DAILY" })).toBe(false);
    expect(kit.errors).toEqual(["A regra de repetição não é válida."]);
    expect(kit.reloads.sort()).toEqual(["series", "tasks"]);
    vi.restoreAllMocks();
  });

  it("leave a task of its own to the ordinary changes", async () => {
    const kit = operationKit();
    expect(await changeSeries(kit.deps, scheduled, "all", { title: "x" })).toBe(false);
    expect(kit.calls).toEqual([]);
  });
});
