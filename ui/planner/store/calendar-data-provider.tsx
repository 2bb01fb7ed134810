import { useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { useAuth } from "@/foundation/auth/use-auth";
import { CalendarDataOperationsContext, CalendarDataStateContext } from "./calendar-data-context";
import { createPlannerStore } from "./planner-store";
import { defaultPlannerServices, type PlannerServices } from "./planner-services";

/** Holds the planner store for the window's life; empties it whenever nobody is signed in. */
export function CalendarDataProvider({
  children,
  services = defaultPlannerServices,
}: {
  children: ReactNode;
  services?: PlannerServices;
}) {
  const [store] = useState(() => createPlannerStore(services));
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const { user } = useAuth();
  const signedOut = user === null;

  useEffect(() => {
    if (signedOut) store.reset();
  }, [signedOut, store]);

  return (
    <CalendarDataOperationsContext.Provider value={store.operations}>
      <CalendarDataStateContext.Provider value={state}>
        {children}
      </CalendarDataStateContext.Provider>
    </CalendarDataOperationsContext.Provider>
  );
}
