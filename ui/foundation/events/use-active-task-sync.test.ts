import { renderHook, waitFor } from "@testing-library/react";
import { MemoryStorage } from "@/test/memory-storage";
import { ACTIVE_TASK_DATA_KEY, readActiveTaskData } from "./active-task-data";
import { useActiveTaskSync, type ActiveEvent } from "./use-active-task-sync";

const item = (changes: Partial<ActiveEvent> = {}): ActiveEvent => ({
  id: "4c1a1a34-9d4e-4a8e-9f7f-36c1f1d6b2aa",
  title: "Escrever relatório",
  start: new Date("2026-03-02T13:00:00.000Z"),
  end: new Date("2026-03-02T13:45:20.000Z"),
  type: "Trabalho",
  timeRemaining: 30,
  progress: 33,
  ...changes,
});

function setUp(open: boolean) {
  const storage = new MemoryStorage();
  const deps = {
    isTaskWindowOpen: vi.fn(async () => open),
    emitActiveTaskChanged: vi.fn(async () => {}),
    storage: () => storage,
  };
  return { storage, deps };
}

describe("useActiveTaskSync", () => {
  it("rewrites the record from each tracker value while the focus window is open", async () => {
    const { storage, deps } = setUp(true);
    storage.setItem(ACTIVE_TASK_DATA_KEY, JSON.stringify({ title: "old", status: "Completed" }));
    const { rerender } = renderHook(({ value }) => useActiveTaskSync(value, deps), {
      initialProps: { value: item() },
    });

    await waitFor(() => expect(deps.emitActiveTaskChanged).toHaveBeenCalledTimes(1));
    expect(readActiveTaskData(storage)).toEqual({
      id: "4c1a1a34-9d4e-4a8e-9f7f-36c1f1d6b2aa",
      title: "Escrever relatório",
      time_remaining: 30,
      progress: 33,
      event_type: "Trabalho",
      start_time: "2026-03-02T13:00:00.000Z",
      end_time: "2026-03-02T13:45:20.000Z",
      total_duration: 45,
    });

    rerender({ value: item({ timeRemaining: 20, progress: 56 }) });
    await waitFor(() => expect(deps.emitActiveTaskChanged).toHaveBeenCalledTimes(2));
    expect(readActiveTaskData(storage)).toMatchObject({ time_remaining: 20, progress: 56 });
  });

  it("removes the record without an event when nothing is current any more", async () => {
    const { storage, deps } = setUp(true);
    const { rerender } = renderHook(({ value }) => useActiveTaskSync(value, deps), {
      initialProps: { value: item() as ActiveEvent | null },
    });
    await waitFor(() => expect(storage.getItem(ACTIVE_TASK_DATA_KEY)).not.toBeNull());

    rerender({ value: null });
    await waitFor(() => expect(storage.getItem(ACTIVE_TASK_DATA_KEY)).toBeNull());
    expect(deps.emitActiveTaskChanged).toHaveBeenCalledTimes(1);
  });

  it("writes nothing while the focus window is closed", async () => {
    const { storage, deps } = setUp(false);
    storage.setItem(ACTIVE_TASK_DATA_KEY, "{}");
    const { rerender } = renderHook(({ value }) => useActiveTaskSync(value, deps), {
      initialProps: { value: item() as ActiveEvent | null },
    });
    rerender({ value: null });
    await waitFor(() => expect(deps.isTaskWindowOpen).toHaveBeenCalledTimes(2));
    // Let both answers reach the hook before looking.
    await Promise.all(deps.isTaskWindowOpen.mock.results.map((result) => result.value));
    await Promise.resolve();
    expect(storage.getItem(ACTIVE_TASK_DATA_KEY)).toBe("{}");
    expect(deps.emitActiveTaskChanged).not.toHaveBeenCalled();
  });
});
