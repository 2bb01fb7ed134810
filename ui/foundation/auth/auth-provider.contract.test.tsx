import { useEffect } from "react";
import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import { ApiError } from "@/api/client/api-error";
import { createAuthService } from "@/api/services/auth-service";
import { createWiredClient } from "@/test/client-harness";
import { realServerForThisFile } from "@/test/real-server";
import { AuthProvider, type AuthDeps } from "./auth-provider";
import { useAuth } from "./use-auth";

const server = realServerForThisFile();

/** The provider over the real sign-in flow of the web build, against the real server. */
function wired() {
  const client = createWiredClient(server().url);
  const tokens: Array<string | null> = [];
  const deps: AuthDeps = {
    service: createAuthService({ ...client, openUrl: async () => {} }),
    getAuthData: client.bridge.getAuthData,
    setAccessToken: (token) => {
      tokens.push(token);
      client.client.setAccessToken(token);
    },
  };
  return { ...client, deps, tokens };
}

const probe: { current?: ReturnType<typeof useAuth> } = {};
function Probe() {
  const auth = useAuth();
  useEffect(() => {
    probe.current = auth;
  });
  return <p>{auth.isLoading ? "loading" : (auth.user?.email ?? "signed out")}</p>;
}
const seen = () => probe.current!;

function renderProvider(deps: AuthDeps) {
  return render(
    <AuthProvider deps={deps}>
      <Probe />
    </AuthProvider>,
  );
}

const email = (name: string) => `${name}.${process.pid}.${Date.now()}@velmirano.test`;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("AuthProvider against the real server", () => {
  it("starts signed out without stored credentials, and hands the client no token", async () => {
    const { deps, tokens } = wired();
    renderProvider(deps);
    expect(screen.getByText("loading")).toBeInTheDocument();
    await screen.findByText("signed out");
    expect(tokens).toEqual([null]);
  });

  it("registers, signs in, survives a restart of the window, and signs out", async () => {
    const first = wired();
    const firstWindow = renderProvider(first.deps);
    await screen.findByText("signed out");
    const address = email("bia");

    await act(() => seen().register("Bia", address, "segredo1"));
    expect(screen.getByText(address)).toBeInTheDocument();
    expect(seen().isAuthenticated).toBe(true);
    const token = first.stored()!.token;
    expect(first.tokens.at(-1)).toBe(token);

    // A new window reads the same stored credentials and uses them unchecked.
    firstWindow.unmount();
    const second = wired();
    second.storage.setItem("auth_data", first.storage.getItem("auth_data")!);
    renderProvider(second.deps);
    await waitFor(() => expect(second.tokens).toEqual([token]));

    await act(() => seen().logout());
    expect(seen().isAuthenticated).toBe(false);
    expect(second.tokens.at(-1)).toBeNull();
    expect(second.stored()).toBeNull();
  });

  it("passes a refused sign-in on unchanged and stays signed out", async () => {
    const { deps, stored } = wired();
    renderProvider(deps);
    await screen.findByText("signed out");

    const failure = await act(() =>
      seen()
        .login(email("nobody"), "errada")
        .catch((e: unknown) => e),
    );

    expect(failure).toBeInstanceOf(ApiError);
    expect((failure as ApiError).bodyMessage).toEqual(expect.any(String));
    expect(seen().isAuthenticated).toBe(false);
    expect(stored()).toBeNull();
  });

  it("fails outside its provider with a precise message", () => {
    expect(() => renderHook(() => useAuth())).toThrow(
      "useAuth must be used within an AuthProvider",
    );
  });
});
