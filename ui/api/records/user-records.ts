import { z } from "zod";
import { email, timeOfDay, timestampOrDate, uuid } from "./rules";

export const User = z.object({
  id: uuid,
  name: z.string(),
  email,
  bio: z.string().nullish(),
  /** Start of the day window: nothing is scheduled before it. */
  startTime: timeOfDay.nullish(),
  endTime: timeOfDay.nullish(),
  /** Empty while the onboarding wizard has not been completed. */
  onboardingCompletedAt: timestampOrDate.nullish(),
  createdAt: timestampOrDate,
  updatedAt: timestampOrDate,
});
export type User = z.infer<typeof User>;

/** Writable profile fields; the day window is sent with both ends together. */
export type UserChanges = Partial<Pick<User, "name" | "bio" | "startTime" | "endTime">>;
