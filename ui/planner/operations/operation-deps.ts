import { newPlaceholderId } from "@/api/records/placeholder-id";
import type { Services } from "@/foundation/services/services";
import type { CalendarDataOperations } from "../store/planner-store";

/**
 * What every planner change needs: the store's local patches and reloads, the backend, the
 * error notice, the clock and the maker of placeholder ids.
 */
export interface OperationDeps {
  store: CalendarDataOperations;
  services: Pick<Services, "tasks" | "schedules" | "categories" | "series">;
  showError(message: string): void;
  now(): Date;
  newId(): string;
  /** The signed-in user's id, or "" while the profile is unknown. */
  userId: string;
}

export function createOperationDeps(
  store: CalendarDataOperations,
  services: Pick<Services, "tasks" | "schedules" | "categories" | "series" | "now">,
  showError: (message: string) => void,
  userId: string,
  overrides: Partial<OperationDeps> = {},
): OperationDeps {
  return {
    store,
    services,
    showError,
    now: services.now,
    newId: newPlaceholderId,
    userId,
    ...overrides,
  };
}
