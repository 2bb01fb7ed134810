import { createContext } from "react";
import type { EventType } from "@/api/records/event-types";
import type { User } from "@/api/records/user-records";

/** The signed-in user's full profile. */
export interface UserContextValue {
  user: User | null;
  /** True while the sign-in state is loading or a profile fetch is running. */
  isLoading: boolean;
  /** Text of the last failed profile fetch. */
  error: string | null;
  eventTypes: EventType[];
  refreshUser(): Promise<void>;
  setUser(user: User | null): void;
}

export const UserContext = createContext<UserContextValue | undefined>(undefined);
