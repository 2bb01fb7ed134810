import { afterEach, describe, expect, it, vi } from "vitest";
import { operationKit } from "./operation-test-kit";
import { deleteTourTasks } from "./tour-operations";

afterEach(() => vi.restoreAllMocks());

describe("deleting the tour's tasks", () => {
  it("deletes exactly the given tasks, then reloads tasks and slots", async () => {
    const kit = operationKit();
    await deleteTourTasks(kit.deps, ["t1", "t2"]);
    expect(kit.calls).toEqual([
      ["deleteTask", "t1"],
      ["deleteTask", "t2"],
    ]);
    expect(kit.reloads.sort()).toEqual(["schedules", "tasks"]);
  });

  it("counts refused deletions in one warning and still reloads", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const kit = operationKit(["deleteTask"]);
    await deleteTourTasks(kit.deps, ["t1", "t2", "t3"]);
    expect(warn).toHaveBeenCalledExactlyOnceWith("Tour cleanup: 3/3 deletions failed");
    expect(kit.reloads.sort()).toEqual(["schedules", "tasks"]);
    expect(kit.errors).toEqual([]);
  });
});
