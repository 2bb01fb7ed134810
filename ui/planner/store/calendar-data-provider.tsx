import { useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { useAuth } from "@/foundation/auth/use-auth";
import { useServices } from "@/foundation/services/use-services";
import { CalendarDataOperationsContext, CalendarDataStateContext } from "./calendar-data-context";
import { createPlannerStore } from "./planner-store";

/** Holds the planner store for the window's life; empties it whenever nobody is signed in. */
export function CalendarDataProvider({ children }: { children: ReactNode }) {
  const services = useServices();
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
