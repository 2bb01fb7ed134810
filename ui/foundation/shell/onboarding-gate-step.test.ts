import { onboardingGateStep, type GateInput } from "./onboarding-gate-step";

const done = { onboardingCompletedAt: "2026-01-05T12:00:00.000Z" };
const pending = { onboardingCompletedAt: null };

describe("the onboarding gate", () => {
  it.each<[string, GateInput, ReturnType<typeof onboardingGateStep>]>([
    [
      "shows nothing while the sign-in state loads",
      { authLoading: true, isAuthenticated: false, profile: null },
      null,
    ],
    [
      "shows nothing while a signed-in user's profile has not arrived (or failed)",
      { authLoading: false, isAuthenticated: true, profile: null },
      null,
    ],
    [
      "greets whoever is signed out",
      { authLoading: false, isAuthenticated: false, profile: null },
      "welcome",
    ],
    [
      "greets a signed-out window even if an old profile is still held",
      { authLoading: false, isAuthenticated: false, profile: done },
      "welcome",
    ],
    [
      "asks for the day when the profile has no completion time",
      { authLoading: false, isAuthenticated: true, profile: pending },
      "day",
    ],
    [
      "treats an empty completion text as not completed",
      { authLoading: false, isAuthenticated: true, profile: { onboardingCompletedAt: "" } },
      "day",
    ],
    [
      "shows nothing once the onboarding is complete",
      { authLoading: false, isAuthenticated: true, profile: done },
      null,
    ],
  ])("%s", (_, input, expected) => {
    expect(onboardingGateStep(input)).toBe(expected);
  });
});
