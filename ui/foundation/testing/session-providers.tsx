import { render, type RenderOptions } from "@testing-library/react";
import { useMemo, type ReactElement, type ReactNode } from "react";
import { MemoryRouter } from "react-router";
import { defaultEventTypes } from "@/api/records/event-types";
import type { User } from "@/api/records/user-records";
import { AuthContext, type AuthContextValue } from "../auth/auth-context";
import { appServices } from "../services/app-services";
import type { Services } from "../services/services";
import { ServicesProvider } from "../services/services-provider";
import { ToastProvider } from "../toast/toast-provider";
import { UserContext, type UserContextValue } from "../user/user-context";

/** A profile as the server sends it; override what the test is about. */
export function profile(changes: Partial<User> = {}): User {
  return {
    id: "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11",
    name: "Ana",
    email: "ana@velmirano.test",
    startTime: null,
    endTime: null,
    onboardingCompletedAt: null,
    createdAt: "2026-01-05T12:00:00.000Z",
    updatedAt: "2026-01-05T12:00:00.000Z",
    ...changes,
  };
}

export function authValue(changes: Partial<AuthContextValue> = {}): AuthContextValue {
  const user = changes.user === undefined ? null : changes.user;
  return {
    user,
    isAuthenticated: user !== null,
    isLoading: false,
    login: vi.fn(async () => {}),
    register: vi.fn(async () => {}),
    loginWithGoogle: vi.fn(async () => {}),
    logout: vi.fn(async () => {}),
    ...changes,
  };
}

export function userValue(changes: Partial<UserContextValue> = {}): UserContextValue {
  return {
    user: null,
    isLoading: false,
    error: null,
    eventTypes: [...defaultEventTypes],
    refreshUser: vi.fn(async () => {}),
    setUser: vi.fn(),
    ...changes,
  };
}

export interface Session {
  auth?: AuthContextValue;
  user?: UserContextValue;
  path?: string;
  /** Fakes for the services the test provokes; the others are the app's. */
  services?: Partial<Services>;
}

/** A fixed sign-in state and profile around the screen under test, as the shell provides them. */
export function SessionProviders({ session, children }: { session: Session; children: ReactNode }) {
  const fakes = session.services;
  const services = useMemo(() => ({ ...appServices, ...fakes }), [fakes]);
  return (
    <ServicesProvider services={services}>
      <ToastProvider>
        <AuthContext.Provider value={session.auth ?? authValue()}>
          <UserContext.Provider value={session.user ?? userValue()}>
            <MemoryRouter initialEntries={[session.path ?? "/"]}>{children}</MemoryRouter>
          </UserContext.Provider>
        </AuthContext.Provider>
      </ToastProvider>
    </ServicesProvider>
  );
}

export function renderInSession(
  element: ReactElement,
  session: Session = {},
  options?: RenderOptions,
) {
  return render(element, {
    wrapper: ({ children }) => <SessionProviders session={session}>{children}</SessionProviders>,
    ...options,
  });
}
