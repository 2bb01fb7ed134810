// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { createWiredClient } from "@/test/client-harness";
import { realServerForThisFile } from "@/test/real-server";
import { createUserService } from "../services/user-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("the client against the real server", () => {
  it("reaches the health check", async () => {
    const { client } = createWiredClient(server().url);
    expect(await client.get("/health")).toMatchObject({ status: 200 });
  });

  it("renews a refused access token through the server and completes the request", async () => {
    const session = await signedInSession(server().url);
    const refreshToken = session.stored()!.refresh_token;
    session.client.setAccessToken("not-a-valid-token");

    const profile = await createUserService(session.client).getUserById(session.user.id);

    expect(profile.email).toBe(session.email);
    expect(session.stored()!.token).not.toBe("not-a-valid-token");
    expect(session.stored()!.refresh_token).toBe(refreshToken);
    expect(session.navigate).not.toHaveBeenCalled();
  });

  it("signs out and returns to /auth when the server refuses the refresh token", async () => {
    const session = await signedInSession(server().url);
    session.storage.setItem(
      "auth_data",
      JSON.stringify({ ...session.stored()!, refresh_token: "revoked" }),
    );
    session.client.setAccessToken("not-a-valid-token");

    await expect(createUserService(session.client).getUserById(session.user.id)).rejects.toThrow(
      "Failed to fetch user data",
    );

    expect(console.error).toHaveBeenCalledWith(
      "Error refreshing access token:",
      "Refresh token failed with status: 401 Unauthorized",
    );
    expect(session.stored()).toBeNull();
    expect(session.navigate.mock.calls).toEqual([["/auth"]]);
  });
});
