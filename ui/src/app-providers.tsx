import type { ReactNode } from "react";
import { BrowserRouter } from "react-router";
import { AuthProvider } from "@/foundation/auth/auth-provider";
import { appServices } from "@/foundation/services/app-services";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { ToastProvider } from "@/foundation/toast/toast-provider";
import { UserProvider } from "@/foundation/user/user-provider";
import { TaskDragProvider } from "@/planner/drag/task-drag-provider";
import { CalendarDataProvider } from "@/planner/store/calendar-data-provider";

/** The providers every screen relies on, outermost first; each may use the ones around it. */
export function AppProviders({ children }: { children: ReactNode }) {
  return (
    <ServicesProvider services={appServices}>
      <ToastProvider>
        <AuthProvider>
          <UserProvider>
            <CalendarDataProvider>
              <TaskDragProvider>
                <BrowserRouter>{children}</BrowserRouter>
              </TaskDragProvider>
            </CalendarDataProvider>
          </UserProvider>
        </AuthProvider>
      </ToastProvider>
    </ServicesProvider>
  );
}
