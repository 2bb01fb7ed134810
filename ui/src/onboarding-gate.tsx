import { useAuth } from "@/foundation/auth/use-auth";
import { lazyComponent } from "@/foundation/shell/lazy-component";
import { onboardingGateStep } from "@/foundation/shell/onboarding-gate-step";
import { useUser } from "@/foundation/user/use-user";

// Only a new or signed-out person meets the wizard; nobody else loads it.
const OnboardingWizard = lazyComponent(() =>
  import("@/screens/onboarding/onboarding-wizard").then((module) => module.OnboardingWizard),
);

const ignoreCompletion = () => {};

/**
 * Shows the onboarding wizard to whoever is not signed in, and to a signed-in user who has not
 * finished it. The wizard goes away by itself once the profile records the completion.
 */
export function OnboardingGate() {
  const auth = useAuth();
  const profile = useUser();
  const step = onboardingGateStep({
    authLoading: auth.isLoading,
    isAuthenticated: auth.isAuthenticated,
    profile: profile.user,
  });
  if (step === null) return null;
  // A new step means a new wizard, started afresh.
  return <OnboardingWizard key={step} open initialStep={step} onComplete={ignoreCompletion} />;
}
