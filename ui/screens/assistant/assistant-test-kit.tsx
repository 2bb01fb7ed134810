import type { ReactNode } from "react";
import type { ApiClient } from "@/api/client/create-api-client";
import { AuthContext } from "@/foundation/auth/auth-context";
import type { Services } from "@/foundation/services/services";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { authValue, profile, userValue } from "@/foundation/testing/session-providers";
import { ToastProvider } from "@/foundation/toast/toast-provider";
import { UserContext } from "@/foundation/user/user-context";
import { CalendarDataProvider } from "@/planner/store/calendar-data-provider";
import { plannerServicesFor } from "@/planner/store/planner-test-services";

/** The assistant's calls, and the planner's, on a test client. */
export const assistantServicesFor = (client: ApiClient): Services => plannerServicesFor(client);

/**
 * The providers the planner page stands in, wired to one signed-in user on the real server;
 * `services` replaces the assistant's calls where a test must provoke a fault.
 */
export function assistantProviders(
  client: ApiClient,
  user: { id: string; name: string; email: string },
  services: Services = assistantServicesFor(client),
) {
  const auth = authValue({ user });
  const profileValue = userValue({
    user: profile({ ...user, startTime: "08:00", endTime: "22:00" }),
  });
  return function Providers({ children }: { children: ReactNode }) {
    return (
      <ToastProvider>
        <AuthContext.Provider value={auth}>
          <UserContext.Provider value={profileValue}>
            <ServicesProvider services={services}>
              <CalendarDataProvider>{children}</CalendarDataProvider>
            </ServicesProvider>
          </UserContext.Provider>
        </AuthContext.Provider>
      </ToastProvider>
    );
  };
}
