// @vitest-environment node
import { createWiredClient } from "@/test/client-harness";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { ApiError } from "../client/api-error";
import { createAuthService } from "./auth-service";

const server = realServerForThisFile();

function freshAuth() {
  const wired = createWiredClient(server().url);
  return { ...wired, auth: createAuthService({ ...wired, openUrl: async () => {} }) };
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("AuthService against the real server", () => {
  it("registers without signing in, then signs in and stores the credentials", async () => {
    const { auth, stored } = freshAuth();
    const email = `bia.${Date.now()}@velmirano.test`;

    const registered = await auth.register("Bia", email, "123456", "Estudante");
    expect(registered).toMatchObject({ name: "Bia", email, bio: "Estudante" });
    expect(stored()).toBeNull();

    const reply = await auth.login(email, "123456");
    expect(reply.user).toEqual({ id: registered.id, name: "Bia", email });
    expect(stored()).toMatchObject({
      token: reply.access_token,
      refresh_token: reply.refresh_token,
    });
    expect(await auth.isAuthenticated()).toBe(true);

    await auth.logout();
    expect(await auth.getToken()).toBeNull();
    const renewal = await fetch(`${server().url}/user/refresh`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ refresh_token: reply.refresh_token }),
    });
    expect(renewal.status).toBe(401);
  });

  it("shows the server's message for a wrong password, without renewing or reloading", async () => {
    const session = await signedInSession(server().url);
    const before = session.stored();

    const failure = await session.auth.login(session.email, "errada").catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 401 });
    expect((failure as ApiError).bodyMessage).toEqual(expect.any(String));
    expect(session.stored()).toEqual(before);
    expect(session.navigate).not.toHaveBeenCalled();
  });

  it("passes a second registration of one e-mail on with its status and message", async () => {
    const session = await signedInSession(server().url);

    const failure = await session.auth
      .register("Outra", session.email, "123456")
      .catch((e: unknown) => e);

    expect(failure).toMatchObject({ status: 409 });
    expect((failure as ApiError).bodyMessage).toEqual(expect.any(String));
  });
});
