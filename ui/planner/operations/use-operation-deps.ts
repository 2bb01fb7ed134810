import { useMemo } from "react";
import { useServices } from "@/foundation/services/use-services";
import { useToast } from "@/foundation/toast/use-toast";
import { useUser } from "@/foundation/user/use-user";
import { useCalendarDataOperations } from "../store/use-calendar-data";
import { createOperationDeps, type OperationDeps } from "./operation-deps";

/** The dependencies of planner changes, stable while the same user is signed in. */
export function useOperationDeps(): OperationDeps {
  const store = useCalendarDataOperations();
  const services = useServices();
  const { showError } = useToast();
  const { user } = useUser();
  const userId = user?.id ?? "";
  return useMemo(
    () => createOperationDeps(store, services, showError, userId),
    [store, services, showError, userId],
  );
}
