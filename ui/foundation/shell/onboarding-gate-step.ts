import type { User } from "@/api/records/user-records";

export type GateStep = "welcome" | "day";

export interface GateInput {
  authLoading: boolean;
  isAuthenticated: boolean;
  profile: Pick<User, "onboardingCompletedAt"> | null;
}

/**
 * Whether the onboarding wizard covers the window, and at which step; null shows nothing. Without
 * a profile nothing shows, whether it is still loading or its fetch failed (the planner then
 * stays usable); a profile being fetched again is judged by the copy held.
 */
export function onboardingGateStep(input: GateInput): GateStep | null {
  if (input.authLoading) return null;
  if (!input.isAuthenticated) return "welcome";
  if (!input.profile) return null;
  return input.profile.onboardingCompletedAt ? null : "day";
}
