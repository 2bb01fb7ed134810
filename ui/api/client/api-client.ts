import { apiBaseUrl } from "@/platform";
import { createApiClient } from "./create-api-client";
import { NativeAuthBridge } from "./native-auth-bridge";

/** The window's HTTP client for the backend. */
export const apiClient = createApiClient({ baseUrl: apiBaseUrl, bridge: NativeAuthBridge });

/** Replaces the access token that `apiClient` puts on its requests; none sends none. */
export function setAccessToken(token: string | null | undefined): void {
  apiClient.setAccessToken(token ?? null);
}
