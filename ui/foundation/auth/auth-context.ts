import { createContext } from "react";
import type { UserData } from "@/api/client/native-auth-bridge";

/** The sign-in state of this window and the ways to change it. */
export interface AuthContextValue {
  user: UserData | null;
  isAuthenticated: boolean;
  /** True from window start until the stored credentials have been read once. */
  isLoading: boolean;
  login(email: string, password: string): Promise<void>;
  register(name: string, email: string, password: string, bio?: string | null): Promise<void>;
  loginWithGoogle(): Promise<void>;
  logout(): Promise<void>;
}

export const AuthContext = createContext<AuthContextValue | undefined>(undefined);
