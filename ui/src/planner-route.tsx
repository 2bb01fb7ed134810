import { useAuth } from "@/foundation/auth/use-auth";
import { LoadingPage } from "@/foundation/shell/loading-page";
import { PlannerPage } from "@/pages/planner/planner-page";

/** "/calendar": a spinner while the sign-in state loads, then the planner or an empty page. */
export function PlannerRoute() {
  const { isAuthenticated, isLoading } = useAuth();
  if (isLoading) return <LoadingPage />;
  if (isAuthenticated) return <PlannerPage />;
  // The onboarding gate covers this with the wizard.
  return <div className="min-h-screen bg-planner" />;
}
