import { z } from "zod/mini";
import { email, timeOfDay, timestampOrDate, uuid } from "./rules";

export const User = z.object({
  id: uuid,
  name: z.string(),
  email,
  bio: z.nullish(z.string()),
  /** Start of the day window: nothing is scheduled before it. */
  startTime: z.nullish(timeOfDay),
  endTime: z.nullish(timeOfDay),
  /** Empty while the onboarding wizard has not been completed. */
  onboardingCompletedAt: z.nullish(timestampOrDate),
  createdAt: timestampOrDate,
  updatedAt: timestampOrDate,
});
export type User = z.infer<typeof User>;

/** Writable profile fields; the day window is sent with both ends together. */
export type UserChanges = Partial<Pick<User, "name" | "bio" | "startTime" | "endTime">>;
