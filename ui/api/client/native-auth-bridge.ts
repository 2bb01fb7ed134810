import { invoke as platformInvoke } from "@/platform";
import { wrapFailure } from "./error-styles";

/** The signed-in user as stored with the credentials. */
export interface UserData {
  id: string;
  name: string;
  email: string;
}

/** The stored credentials, as `get_auth_data` answers them. */
export interface AuthData {
  token: string;
  refresh_token: string;
  user: UserData;
}

type Invoke = (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;

/** The credential commands of the host; the refresh token is handed over once, at sign-in. */
export function createNativeAuthBridge(invoke: Invoke) {
  return {
    storeAuthData: (token: string, refreshToken: string, user: UserData) =>
      wrapFailure("Error storing auth data:", "Failed to store auth data", async () => {
        const { id, name, email } = user;
        await invoke("store_auth_data", { token, refreshToken, user: { id, name, email } });
      }),

    updateAccessToken: (token: string) =>
      wrapFailure("Error updating access token:", "Failed to update access token", async () => {
        await invoke("update_access_token", { token });
      }),

    refreshAccessToken: () =>
      wrapFailure(
        "Error refreshing access token:",
        "Failed to refresh access token",
        async () => (await invoke("refresh_access_token")) as string | null,
      ),

    async getAuthData(): Promise<AuthData | null> {
      try {
        return ((await invoke("get_auth_data")) as AuthData | null) ?? null;
      } catch (error) {
        console.error("Error getting auth data:", error);
        return null;
      }
    },

    clearAuthData: () =>
      wrapFailure("Error clearing auth data:", "Failed to clear auth data", async () => {
        await invoke("clear_auth_data");
      }),

    async isAuthenticated(): Promise<boolean> {
      try {
        return (await invoke("is_authenticated")) === true;
      } catch (error) {
        console.error("Error checking authentication:", error);
        return false;
      }
    },
  };
}

export type NativeAuthBridge = ReturnType<typeof createNativeAuthBridge>;

export const NativeAuthBridge: NativeAuthBridge = createNativeAuthBridge(platformInvoke);
