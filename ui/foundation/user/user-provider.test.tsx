import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import { useEffect, useState, type ReactNode } from "react";
import type { User } from "@/api/records/user-records";
import { AuthContext, type AuthContextValue } from "../auth/auth-context";
import { authValue, profile } from "../testing/session-providers";
import { UserProvider } from "./user-provider";
import { useUser } from "./use-user";

const ana = {
  id: "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11",
  name: "Ana",
  email: "ana@velmirano.test",
};
const rui = {
  id: "7d1e5a42-3c0b-4f7e-8a55-0c8f0b3d2e10",
  name: "Rui",
  email: "rui@velmirano.test",
};

const probe: {
  user?: ReturnType<typeof useUser>;
  setAuth?: (value: AuthContextValue) => void;
} = {};
const seen = () => probe.user!;
const setAuth = (value: AuthContextValue) => probe.setAuth!(value);

/** The sign-in state, changeable by the test as sign-in and sign-out would change it. */
function Harness({ initial, children }: { initial: AuthContextValue; children: ReactNode }) {
  const [auth, set] = useState(initial);
  useEffect(() => {
    probe.setAuth = set;
  }, []);
  return <AuthContext.Provider value={auth}>{children}</AuthContext.Provider>;
}

function Probe() {
  const user = useUser();
  useEffect(() => {
    probe.user = user;
  });
  return <p>{user.user?.name ?? "no profile"}</p>;
}

/** A profile service whose answers the test releases one by one. */
function pendingService() {
  const calls: Array<{ id: string; answer: (user: User) => void; fail: (error: unknown) => void }> =
    [];
  const service = {
    getUserById: vi.fn(
      (id: string) =>
        new Promise<User>((answer, fail) => {
          calls.push({ id, answer, fail });
        }),
    ),
  };
  return { service, calls };
}

function renderWith(auth: AuthContextValue, service: ReturnType<typeof pendingService>["service"]) {
  render(
    <Harness initial={auth}>
      <UserProvider service={service}>
        <Probe />
      </UserProvider>
    </Harness>,
  );
}

describe("UserProvider", () => {
  it("reports loading while the sign-in state loads, before any fetch", () => {
    const { service } = pendingService();
    renderWith(authValue({ isLoading: true }), service);
    expect(seen().isLoading).toBe(true);
    expect(service.getUserById).not.toHaveBeenCalled();
  });

  it("fetches the profile of whoever signs in and forgets it on sign-out", async () => {
    const { service, calls } = pendingService();
    renderWith(authValue(), service);
    expect(seen().isLoading).toBe(false);

    act(() => setAuth(authValue({ user: ana })));
    await waitFor(() => expect(seen().isLoading).toBe(true));
    await act(async () => calls[0].answer(profile({ name: "Ana Souza" })));
    expect(screen.getByText("Ana Souza")).toBeInTheDocument();
    expect(seen().isLoading).toBe(false);
    expect(calls[0].id).toBe(ana.id);

    act(() => setAuth(authValue()));
    await screen.findByText("no profile");
    expect(service.getUserById).toHaveBeenCalledTimes(1);
  });

  it("drops a late profile of a user who has signed out meanwhile", async () => {
    const { service, calls } = pendingService();
    renderWith(authValue({ user: ana }), service);
    await waitFor(() => expect(calls).toHaveLength(1));

    act(() => setAuth(authValue({ user: rui })));
    await waitFor(() => expect(calls).toHaveLength(2));
    await act(async () => calls[1].answer(profile({ id: rui.id, name: "Rui" })));
    await act(async () => calls[0].answer(profile({ name: "Ana" })));

    expect(screen.getByText("Rui")).toBeInTheDocument();
  });

  it.each([
    ["its text", new Error("Failed to fetch user data"), "Failed to fetch user data"],
    ["its own words when the failure has none", new Error(""), "Erro ao carregar usuário"],
  ])("keeps the profile and reports a failed fetch with %s", async (_, failure, text) => {
    const { service, calls } = pendingService();
    renderWith(authValue({ user: ana }), service);
    await waitFor(() => expect(calls).toHaveLength(1));
    await act(async () => calls[0].answer(profile()));

    let refresh = Promise.resolve();
    act(() => {
      refresh = seen().refreshUser();
    });
    await waitFor(() => expect(calls).toHaveLength(2));
    await act(async () => {
      calls[1].fail(failure);
      await refresh;
    });

    expect(seen().error).toBe(text);
    expect(seen().user?.name).toBe("Ana");
    expect(seen().isLoading).toBe(false);
  });

  it("offers the default event types, and fails outside its provider", () => {
    const { service } = pendingService();
    renderWith(authValue(), service);
    expect(seen().eventTypes.map((type) => type.id)).toEqual([
      "work",
      "study",
      "personal",
      "health",
      "social",
      "hobby",
      "other",
    ]);
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useUser())).toThrow("useUser must be used within a UserProvider");
    vi.restoreAllMocks();
  });
});
