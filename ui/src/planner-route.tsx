import { useAuth } from "@/foundation/auth/use-auth";
import { LoadingPage } from "@/foundation/shell/loading-page";
import { SignedInPage } from "@/screens/home/signed-in-page";

/** "/calendar": a spinner while the sign-in state loads, then the signed-in page or an empty one. */
export function PlannerRoute() {
  const { isAuthenticated, isLoading } = useAuth();
  if (isLoading) return <LoadingPage />;
  if (isAuthenticated) return <SignedInPage />;
  // The onboarding gate covers this with the wizard.
  return <div className="min-h-screen bg-planner" />;
}
