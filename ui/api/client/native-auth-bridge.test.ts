import { createNativeAuthBridge, type NativeAuthBridge } from "./native-auth-bridge";

const user = { id: "u1", name: "Ana", email: "ana@x.io" };
const broken = createNativeAuthBridge(() => Promise.reject("Failed to lock auth state"));

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("the credential bridge when the host fails", () => {
  it.each<[string, (b: NativeAuthBridge) => Promise<unknown>, string, string]>([
    [
      "storeAuthData",
      (b) => b.storeAuthData("t", "r", user),
      "Error storing auth data:",
      "Failed to store auth data",
    ],
    [
      "updateAccessToken",
      (b) => b.updateAccessToken("t"),
      "Error updating access token:",
      "Failed to update access token",
    ],
    [
      "refreshAccessToken",
      (b) => b.refreshAccessToken(),
      "Error refreshing access token:",
      "Failed to refresh access token",
    ],
    [
      "clearAuthData",
      (b) => b.clearAuthData(),
      "Error clearing auth data:",
      "Failed to clear auth data",
    ],
  ])("%s logs %j and fails with %j", async (_name, call, logText, failText) => {
    await expect(call(broken)).rejects.toEqual(new Error(failText));
    expect(console.error).toHaveBeenCalledWith(logText, "Failed to lock auth state");
  });

  it("answers no credentials and not signed in, without failing", async () => {
    expect(await broken.getAuthData()).toBeNull();
    expect(await broken.isAuthenticated()).toBe(false);
    expect(console.error).toHaveBeenCalledWith(
      "Error getting auth data:",
      "Failed to lock auth state",
    );
    expect(console.error).toHaveBeenCalledWith(
      "Error checking authentication:",
      "Failed to lock auth state",
    );
  });
});

describe("the credential bridge's calls", () => {
  it("passes the refresh token under the command's own key and copies only the user's fields", async () => {
    const calls: unknown[] = [];
    const bridge = createNativeAuthBridge(async (cmd, args) => {
      calls.push([cmd, args]);
      return null;
    });

    await bridge.storeAuthData("t", "r", { ...user, extra: 1 } as typeof user);

    expect(calls).toEqual([["store_auth_data", { token: "t", refreshToken: "r", user }]]);
  });
});
