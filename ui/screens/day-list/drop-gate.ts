/**
 * Lets one drop be worked on at a time: a drop that arrives while the previous one is still being
 * placed is dropped, so a double drop never moves a task twice from stale data.
 */
export function createDropGate() {
  let busy = false;
  return {
    /** Runs `work` unless a drop is in progress; answers whether it ran. */
    pass(work: () => Promise<unknown>): boolean {
      if (busy) return false;
      busy = true;
      void work()
        .catch(() => {})
        .finally(() => {
          busy = false;
        });
      return true;
    },
    get busy() {
      return busy;
    },
  };
}

export type DropGate = ReturnType<typeof createDropGate>;
