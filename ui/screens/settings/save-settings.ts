import type { Routine } from "@/api/records/routine-records";
import type { User } from "@/api/records/user-records";
import type { Services } from "@/foundation/services/services";
import type { SettingsSavePlan } from "./settings-plan";

/** What has reached the server so far, so that a retry after a failure sends only the rest. */
export interface SaveProgress {
  profileSaved(user: User): void;
  removed(id: string): void;
  created(key: number, routine: Routine): void;
  updated(routine: Routine): void;
}

/** Sends every item at once and waits for all, then fails with the first failure in list order. */
async function together<T>(items: T[], send: (item: T) => Promise<void>): Promise<void> {
  const outcomes = await Promise.allSettled(items.map(send));
  const failed = outcomes.find((outcome) => outcome.status === "rejected");
  if (failed) throw failed.reason;
}

/**
 * Sends a save plan: the profile, then the removals together, then the creations and updates
 * together. A failure ends the save; what was done stays done and has been reported.
 */
export async function saveSettings(
  plan: SettingsSavePlan,
  services: Pick<Services, "routines" | "user">,
  progress: SaveProgress,
): Promise<void> {
  if (plan.profile) progress.profileSaved(await services.user.updateMe(plan.profile));
  await together(plan.removals, async (id) => {
    await services.routines.remove(id);
    progress.removed(id);
  });
  await together(
    [
      ...plan.creations.map(({ key, input }) => async () => {
        progress.created(key, await services.routines.create(input));
      }),
      ...plan.updates.map(({ id, input }) => async () => {
        progress.updated(await services.routines.update(id, input));
      }),
    ],
    (send) => send(),
  );
}
