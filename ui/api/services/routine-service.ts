import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import {
  GroupRoutineMapping,
  GroupRoutineMappingList,
  Routine,
  RoutineList,
  type OnboardingCompletion,
  type OnboardingResult,
  type RoutineInput,
} from "../records/routine-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

/** Routines, their links to categories, and the end of the onboarding. Failures pass unchanged. */
export function createRoutineService(client: ApiClient) {
  return {
    list: async (): Promise<Routine[]> =>
      validate(RoutineList, (await client.get("/user/routines")).data),

    create: async (input: RoutineInput): Promise<Routine> =>
      validate(Routine, (await client.post("/user/routines", input)).data),

    update: async (id: string, input: RoutineInput): Promise<Routine> =>
      validate(Routine, (await client.patch(`/user/routines/${segment(id)}`, input)).data),

    async remove(id: string): Promise<void> {
      await client.delete(`/user/routines/${segment(id)}`);
    },

    listMappings: async (): Promise<GroupRoutineMapping[]> =>
      validate(GroupRoutineMappingList, (await client.get("/user/group-routine-mappings")).data),

    setMapping: async (groupName: string, routineId: string): Promise<GroupRoutineMapping> => {
      const reply = await client.post("/user/group-routine-mappings", { groupName, routineId });
      return validate(GroupRoutineMapping, reply.data);
    },

    async removeMapping(groupName: string): Promise<void> {
      await client.delete(`/user/group-routine-mappings/${segment(groupName)}`);
    },

    /** The day window's ends are left out when empty. */
    completeOnboarding: async ({
      dayStartTime,
      dayEndTime,
      routines,
      skipped,
    }: OnboardingCompletion): Promise<OnboardingResult> => {
      const body = {
        ...(dayStartTime ? { dayStartTime } : {}),
        ...(dayEndTime ? { dayEndTime } : {}),
        routines,
        skipped,
      };
      return (await client.post<OnboardingResult>("/user/onboarding/complete", body)).data;
    },
  };
}

export type RoutineService = ReturnType<typeof createRoutineService>;

export const RoutineService: RoutineService = createRoutineService(apiClient);
