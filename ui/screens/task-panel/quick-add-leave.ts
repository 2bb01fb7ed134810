/** The new-task entry as the 200 ms leave rule sees it. */
export interface LeaveState {
  title: string;
  /** An estimate menu or the bottom row's category menu is open. */
  menuOpen: boolean;
  /** The group whose own add row is open, if any. */
  groupRow: string | null;
  bottomRowOpen: boolean;
  /** The category name chosen in the bottom row. */
  bottomCategory: string;
}

export type LeaveDecision =
  { kind: "stay" } | { kind: "commit"; group: string } | { kind: "close" };

/** What leaving the title field does once the 200 ms have passed. */
export function decideLeave(state: LeaveState): LeaveDecision {
  if (state.menuOpen) return { kind: "stay" };
  if (state.title.trim() === "") return { kind: "close" };
  if (state.groupRow !== null) return { kind: "commit", group: state.groupRow };
  if (state.bottomRowOpen) return { kind: "commit", group: state.bottomCategory };
  return { kind: "stay" };
}

export const LEAVE_COMMIT_DELAY_MS = 200;
