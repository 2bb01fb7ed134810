import type { ReactNode } from "react";
import type { ApiClient } from "@/api/client/create-api-client";
import { createConversationService } from "@/api/services/conversation-service";
import { createScheduleService } from "@/api/services/schedule-service";
import { createTaskService } from "@/api/services/task-service";
import { AuthContext } from "@/foundation/auth/auth-context";
import { authValue, profile, userValue } from "@/foundation/testing/session-providers";
import { ToastProvider } from "@/foundation/toast/toast-provider";
import { UserContext } from "@/foundation/user/user-context";
import { CalendarDataProvider } from "@/planner/store/calendar-data-provider";
import { plannerServicesFor } from "@/planner/store/planner-test-services";
import { AssistantServicesContext, type AssistantServices } from "./assistant-services";

/** The assistant's calls on a test client. */
export function assistantServicesFor(client: ApiClient): AssistantServices {
  return {
    conversations: createConversationService(client),
    schedules: createScheduleService(client),
    tasks: createTaskService(client, () => null),
  };
}

/**
 * The providers the planner page stands in, wired to one signed-in user on the real server;
 * `services` replaces the assistant's calls where a test must provoke a fault.
 */
export function assistantProviders(
  client: ApiClient,
  user: { id: string; name: string; email: string },
  services: AssistantServices = assistantServicesFor(client),
) {
  const planner = plannerServicesFor(client);
  const auth = authValue({ user });
  const profileValue = userValue({
    user: profile({ ...user, startTime: "08:00", endTime: "22:00" }),
  });
  return function Providers({ children }: { children: ReactNode }) {
    return (
      <ToastProvider>
        <AuthContext.Provider value={auth}>
          <UserContext.Provider value={profileValue}>
            <CalendarDataProvider services={planner}>
              <AssistantServicesContext.Provider value={services}>
                {children}
              </AssistantServicesContext.Provider>
            </CalendarDataProvider>
          </UserContext.Provider>
        </AuthContext.Provider>
      </ToastProvider>
    );
  };
}
