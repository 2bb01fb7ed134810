import type { Routine, RoutineInput } from "@/api/records/routine-records";
import type { User } from "@/api/records/user-records";
import { savedPauseName } from "@/planner/pauses/pause-rules";

/** The day window shown for a profile that has none. */
export const DEFAULT_DAY_START = "07:00";
export const DEFAULT_DAY_END = "23:00";
/** The times shown for a blocked routine stored without them. */
export const UNSET_PAUSE_START = "12:00";
export const UNSET_PAUSE_END = "13:00";

export interface DayWindow {
  start: string;
  end: string;
}

/** One blocked window as the dialog edits it; `routineId` is absent until the server has it. */
export interface PauseDraft {
  /** Local key only; never sent. */
  key: number;
  routineId?: string;
  name: string;
  start: string;
  end: string;
}

/** The requests one save sends, in three steps: the profile, the removals, then the rest. */
export interface SettingsSavePlan {
  profile: { startTime: string; endTime: string } | null;
  removals: string[];
  creations: { key: number; input: RoutineInput }[];
  updates: { id: string; input: RoutineInput }[];
}

export function dayWindowOf(user: Pick<User, "startTime" | "endTime"> | null): DayWindow {
  return { start: user?.startTime || DEFAULT_DAY_START, end: user?.endTime || DEFAULT_DAY_END };
}

export const blockedRoutines = (routines: Routine[]) =>
  routines.filter((routine) => routine.kind === "blocked");

/** One row per blocked routine, keyed from `firstKey` on. */
export function draftsOf(routines: Routine[], firstKey: number): PauseDraft[] {
  return routines.map((routine, index) => ({
    key: firstKey + index,
    routineId: routine.id,
    name: routine.name,
    start: routine.startTime || UNSET_PAUSE_START,
    end: routine.endTime || UNSET_PAUSE_END,
  }));
}

const inputOf = (draft: PauseDraft): RoutineInput => ({
  name: savedPauseName(draft.name.trim()),
  startTime: draft.start,
  endTime: draft.end,
  kind: "blocked",
});

/**
 * What saving the edited window and rows sends, measured against the profile and the routines as
 * loaded: the profile only when the window moved; unchanged rows send nothing.
 */
export function planSettingsSave(
  user: Pick<User, "startTime" | "endTime"> | null,
  window: DayWindow,
  drafts: PauseDraft[],
  loaded: Routine[],
): SettingsSavePlan {
  const current = dayWindowOf(user);
  const moved = window.start !== current.start || window.end !== current.end;
  const kept = new Set(drafts.map((draft) => draft.routineId));
  const byId = new Map(loaded.map((routine) => [routine.id, routine]));
  const plan: SettingsSavePlan = {
    profile: moved ? { startTime: window.start, endTime: window.end } : null,
    removals: loaded.filter((routine) => !kept.has(routine.id)).map((routine) => routine.id),
    creations: [],
    updates: [],
  };
  for (const draft of drafts) {
    const input = inputOf(draft);
    if (draft.routineId === undefined) {
      plan.creations.push({ key: draft.key, input });
      continue;
    }
    const before = byId.get(draft.routineId);
    if (!before) continue;
    const changed =
      input.name !== before.name ||
      input.startTime !== before.startTime ||
      input.endTime !== before.endTime;
    if (changed) plan.updates.push({ id: draft.routineId, input });
  }
  return plan;
}
