// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { AT, ID, schedule } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { createScheduleService, type ScheduleService } from "./schedule-service";

let h: ClientHarness;
let service: ScheduleService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createScheduleService(h.client);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

const uncancelled: Record<string, unknown> = { ...schedule };
delete uncancelled.isCanceled;
const slots = { status: 200, body: [uncancelled] };

describe("ScheduleService requests", () => {
  it.each<[string, RequestCase<ScheduleService>]>([
    [
      "day planning",
      {
        call: (s) => s.createDailySchedules([ID], undefined, true, AT),
        method: "POST",
        url: "/schedules/agents/invoke",
        body: { taskIds: [ID], cancelOverdueSchedules: true, startingDate: AT },
        reply: slots,
        result: [schedule],
      },
    ],
    [
      "listing",
      {
        call: (s) => s.getSchedules(),
        method: "GET",
        url: "/schedules",
        reply: slots,
        result: [schedule],
      },
    ],
    [
      "moving only the end",
      {
        call: (s) => s.updateScheduleDates("s1", { startDate: "", endDate: AT }),
        method: "PUT",
        url: "/schedules/s1",
        body: { endDate: AT },
        reply: { status: 200, body: { ignored: true } },
        result: undefined,
      },
    ],
    [
      "deleting",
      {
        call: (s) => s.deleteSchedule("s 1"),
        method: "DELETE",
        url: "/schedules/s%201",
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "batch update",
      {
        call: (s) => s.updateSchedulesBatch([{ id: "s1", startDate: AT }]),
        method: "POST",
        url: "/schedules/batch/update",
        body: { updates: [{ id: "s1", startDate: AT }] },
        reply: slots,
        result: [schedule],
      },
    ],
    [
      "batch delete",
      {
        call: (s) => s.deleteSchedulesBatch(["s1"]),
        method: "POST",
        url: "/schedules/batch/delete",
        body: { ids: ["s1"] },
        reply: { status: 200 },
        result: undefined,
      },
    ],
    [
      "batch create",
      {
        call: (s) => s.createSchedulesBatch([{ startTime: AT, endTime: AT, taskId: ID }]),
        method: "POST",
        url: "/schedules/batch",
        body: { schedules: [{ startTime: AT, endTime: AT, taskId: ID }] },
        reply: slots,
        result: [schedule],
      },
    ],
    [
      "placing a task",
      {
        call: (s) => s.createSchedule({ startTime: AT, endTime: AT, taskId: ID, title: "" }),
        method: "POST",
        url: "/schedules",
        body: { startTime: AT, endTime: AT, taskId: ID },
        reply: { status: 201, body: uncancelled },
        result: schedule,
      },
    ],
    [
      "a standalone event",
      {
        call: (s) =>
          s.createSchedule({ startTime: AT, endTime: AT, title: "Reunião", type: "work" }),
        method: "POST",
        url: "/schedules",
        body: { startTime: AT, endTime: AT, title: "Reunião", type: "work" },
        reply: { status: 201, body: { ...schedule, taskId: null, title: "Reunião", type: "work" } },
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });
});

describe("ScheduleService failures", () => {
  it.each<[string, (s: ScheduleService) => Promise<unknown>, string, string]>([
    [
      "createDailySchedules",
      (s) => s.createDailySchedules([ID]),
      "Error creating daily schedules:",
      "Failed to create daily schedules",
    ],
    [
      "getSchedules",
      (s) => s.getSchedules(),
      "Error fetching schedules:",
      "Failed to fetch schedules",
    ],
    [
      "updateScheduleDates",
      (s) => s.updateScheduleDates("s1", { endDate: AT }),
      "Error updating schedule dates:",
      "Failed to update schedule dates",
    ],
    [
      "deleteSchedule",
      (s) => s.deleteSchedule("s1"),
      "Error deleting schedule:",
      "Failed to delete schedule",
    ],
    [
      "updateSchedulesBatch",
      (s) => s.updateSchedulesBatch([]),
      "Error updating schedule batch:",
      "Failed to update schedules",
    ],
    [
      "deleteSchedulesBatch",
      (s) => s.deleteSchedulesBatch([]),
      "Error deleting schedule batch:",
      "Failed to delete schedules",
    ],
    [
      "createSchedulesBatch",
      (s) => s.createSchedulesBatch([]),
      "Error creating schedule batch:",
      "Failed to create schedules",
    ],
    [
      "createSchedule",
      (s) => s.createSchedule({ startTime: AT, endTime: AT }),
      "Error creating schedule:",
      "Failed to create schedule",
    ],
  ])("%s logs %j and fails with %j", async (_name, call, logText, failText) => {
    await expect(call(service)).rejects.toEqual(new Error(failText));
    expect(console.error).toHaveBeenCalledWith(logText, expect.anything());
  });

  it.each([
    ["no task ids", [] as string[], "At least one task ID is required"],
    ["a placeholder id", [`temp-${ID}`], "Invalid UUID"],
  ])("refuses a day plan with %s before any request", async (_case, taskIds, rule) => {
    await expect(service.createDailySchedules(taskIds, undefined, false)).rejects.toThrow(
      "Failed to create daily schedules",
    );
    expect(console.error).toHaveBeenCalledWith(
      "Error creating daily schedules:",
      expect.objectContaining({ message: rule }),
    );
    expect(h.stub.requests).toHaveLength(0);
  });
});
