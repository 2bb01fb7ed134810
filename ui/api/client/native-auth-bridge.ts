import { invoke as platformInvoke } from "@/platform";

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

async function attempt<T>(run: () => Promise<T>, logText: string, failText: string): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(logText, error);
    // Callers get the fixed text only; the native error text has been logged.
    // eslint-disable-next-line preserve-caught-error
    throw new Error(failText);
  }
}

/** The credential commands of the host; the refresh token is handed over once, at sign-in. */
export function createNativeAuthBridge(invoke: Invoke) {
  return {
    storeAuthData: (token: string, refreshToken: string, user: UserData) =>
      attempt(
        async () => {
          const { id, name, email } = user;
          await invoke("store_auth_data", { token, refreshToken, user: { id, name, email } });
        },
        "Error storing auth data:",
        "Failed to store auth data",
      ),

    updateAccessToken: (token: string) =>
      attempt(
        async () => {
          await invoke("update_access_token", { token });
        },
        "Error updating access token:",
        "Failed to update access token",
      ),

    refreshAccessToken: () =>
      attempt(
        async () => (await invoke("refresh_access_token")) as string | null,
        "Error refreshing access token:",
        "Failed to refresh access token",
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
      attempt(
        async () => {
          await invoke("clear_auth_data");
        },
        "Error clearing auth data:",
        "Failed to clear auth data",
      ),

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
