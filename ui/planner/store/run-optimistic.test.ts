// @vitest-environment node
import { StaleRecordError } from "@/api/client/stale-record-error";
import { runOptimistic } from "./run-optimistic";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("an optimistic change the backend refuses", () => {
  it.each([
    ["any failure", new Error("Failed to update task"), "Não foi possível renomear a tarefa."],
    [
      "a record changed on another device",
      new StaleRecordError("Esta tarefa mudou em outro dispositivo"),
      "Esta tarefa mudou em outro dispositivo",
    ],
  ])("after %s is undone, reloaded and told", async (_what, failure, notice) => {
    const steps: string[] = [];
    let reloaded!: () => void;
    const reload = new Promise<void>((done) => (reloaded = done));

    const result = await runOptimistic({
      apply: () => steps.push("apply"),
      request: () => Promise.reject(failure),
      revert: () => steps.push("revert"),
      showError: (message) => steps.push(`notice: ${message}`),
      errorMessage: "Não foi possível renomear a tarefa.",
      refetchOnFailure: () => {
        steps.push("reload");
        reloaded();
      },
    });
    await reload;

    expect(result).toBeNull();
    expect(steps).toEqual(["apply", "revert", `notice: ${notice}`, "reload"]);
  });
});
