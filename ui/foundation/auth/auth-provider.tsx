import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { setAccessToken as setClientToken } from "@/api/client/api-client";
import { NativeAuthBridge, type UserData } from "@/api/client/native-auth-bridge";
import type { AuthResponse } from "@/api/records/auth-records";
import { AuthService } from "@/api/services/auth-service";
import { AuthContext, type AuthContextValue } from "./auth-context";

/** What the provider needs from the layers below; tests hand in their own. */
export interface AuthDeps {
  service: Pick<AuthService, "login" | "register" | "loginWithGoogle" | "logout">;
  getAuthData: NativeAuthBridge["getAuthData"];
  setAccessToken(token: string | null): void;
}

const defaultDeps: AuthDeps = {
  service: AuthService,
  getAuthData: () => NativeAuthBridge.getAuthData(),
  setAccessToken: setClientToken,
};

/**
 * Holds who is signed in for this window. The stored access token is used as it is; an expired
 * one is renewed on the first 401.
 */
export function AuthProvider({
  children,
  deps = defaultDeps,
}: {
  children: ReactNode;
  deps?: AuthDeps;
}) {
  const [user, setUser] = useState<UserData | null>(null);
  const [isLoading, setIsLoading] = useState(true);
  const { service, getAuthData, setAccessToken } = deps;

  useEffect(() => {
    let current = true;
    void (async () => {
      try {
        const stored = await getAuthData();
        if (!current) return;
        setAccessToken(stored?.token ?? null);
        if (stored) setUser(stored.user);
      } catch (error) {
        console.error("Error checking authentication:", error);
        if (current) setAccessToken(null);
      }
      if (current) setIsLoading(false);
    })();
    return () => {
      current = false;
    };
  }, [getAuthData, setAccessToken]);

  // The token goes first, so the profile fetch that the new user starts already carries it.
  const signedIn = useCallback(
    (reply: AuthResponse) => {
      setAccessToken(reply.access_token);
      setUser(reply.user);
    },
    [setAccessToken],
  );

  const login = useCallback(
    async (email: string, password: string) => signedIn(await service.login(email, password)),
    [service, signedIn],
  );

  const register = useCallback(
    async (name: string, email: string, password: string, bio?: string | null) => {
      await service.register(name, email, password, bio);
      signedIn(await service.login(email, password));
    },
    [service, signedIn],
  );

  const loginWithGoogle = useCallback(
    async () => signedIn(await service.loginWithGoogle()),
    [service, signedIn],
  );

  const logout = useCallback(async () => {
    await service.logout();
    setUser(null);
    setAccessToken(null);
  }, [service, setAccessToken]);

  const value = useMemo<AuthContextValue>(
    () => ({
      user,
      isAuthenticated: user !== null,
      isLoading,
      login,
      register,
      loginWithGoogle,
      logout,
    }),
    [user, isLoading, login, register, loginWithGoogle, logout],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
