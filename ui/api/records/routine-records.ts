import { z } from "zod/mini";
import { timeOfDay, timestampOrDate, uuid } from "./rules";

/** A blocked routine is a window in which nothing is scheduled unless asked for. */
export const RoutineKind = z.enum(["preference", "blocked"]);
export type RoutineKind = z.infer<typeof RoutineKind>;

export const Routine = z.object({
  id: uuid,
  userId: uuid,
  name: z.string(),
  startTime: z.nullish(timeOfDay),
  endTime: z.nullish(timeOfDay),
  kind: RoutineKind,
  createdAt: timestampOrDate,
  updatedAt: timestampOrDate,
});
export type Routine = z.infer<typeof Routine>;

export const RoutineList = z.array(Routine);

export interface RoutineInput {
  name: string;
  startTime: string;
  endTime: string;
  kind: RoutineKind;
}

/** Ties a category name to a routine. */
export const GroupRoutineMapping = z.object({
  id: uuid,
  userId: uuid,
  groupName: z.string(),
  routineId: uuid,
  routine: z.optional(Routine),
  createdAt: timestampOrDate,
  updatedAt: timestampOrDate,
});
export type GroupRoutineMapping = z.infer<typeof GroupRoutineMapping>;

export const GroupRoutineMappingList = z.array(GroupRoutineMapping);

export interface OnboardingCompletion {
  dayStartTime?: string;
  dayEndTime?: string;
  routines: RoutineInput[];
  skipped: boolean;
}

/** Handed on as received; these are the fields the UI reads. */
export interface OnboardingResult {
  startTime?: string | null;
  endTime?: string | null;
  onboardingCompletedAt?: string | null;
  [field: string]: unknown;
}
