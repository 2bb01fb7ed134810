import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { defaultEventTypes } from "@/api/records/event-types";
import type { User } from "@/api/records/user-records";
import { UserService } from "@/api/services/user-service";
import { useAuth } from "../auth/use-auth";
import { UserContext, type UserContextValue } from "./user-context";

export const PROFILE_FETCH_FALLBACK = "Erro ao carregar usuário";

const eventTypes = [...defaultEventTypes];

const errorText = (error: unknown) =>
  error instanceof Error && error.message ? error.message : PROFILE_FETCH_FALLBACK;

/** Holds the signed-in user's profile; fetches it whenever a different user signs in or out. */
export function UserProvider({
  children,
  service = UserService,
}: {
  children: ReactNode;
  service?: Pick<UserService, "getUserById">;
}) {
  const auth = useAuth();
  const signedInId = auth.user?.id ?? null;
  const [user, setUser] = useState<User | null>(null);
  const [fetches, setFetches] = useState(0);
  const [error, setError] = useState<string | null>(null);
  // The user signed in now: a reply for someone who has signed out meanwhile is not applied.
  const currentId = useRef<string | null>(signedInId);

  const refreshUser = useCallback(async () => {
    const id = currentId.current;
    if (id === null) {
      setUser(null);
      return;
    }
    setFetches((n) => n + 1);
    setError(null);
    try {
      const profile = await service.getUserById(id);
      if (currentId.current === id) setUser(profile);
    } catch (failure) {
      if (currentId.current === id) setError(errorText(failure));
    } finally {
      setFetches((n) => n - 1);
    }
  }, [service]);

  useEffect(() => {
    currentId.current = signedInId;
    void refreshUser();
  }, [auth.user, signedInId, refreshUser]);

  const value = useMemo<UserContextValue>(
    () => ({
      user,
      isLoading: auth.isLoading || fetches > 0,
      error,
      eventTypes,
      refreshUser,
      setUser,
    }),
    [user, auth.isLoading, fetches, error, refreshUser],
  );

  return <UserContext.Provider value={value}>{children}</UserContext.Provider>;
}
