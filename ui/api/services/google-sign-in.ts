import { ApiError } from "../client/api-error";
import type { ApiClient } from "../client/create-api-client";
import type { NativeAuthBridge } from "../client/native-auth-bridge";
import { AuthResponse, GoogleAuthStart } from "../records/auth-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

export const GOOGLE_POLL_INTERVAL_MS = 2000;
export const GOOGLE_POLL_ATTEMPTS = 60;
export const GOOGLE_TIMEOUT_MESSAGE = "Tempo esgotado aguardando o login com Google";

export interface GoogleSignInDeps {
  client: ApiClient;
  bridge: Pick<NativeAuthBridge, "storeAuthData">;
  /** Opens the consent page in the system browser. */
  openUrl(url: string): Promise<void>;
  wait(ms: number): Promise<void>;
}

/**
 * The consent happens in the system browser; the backend answers the poll with 404 until it has
 * the outcome. Polls are strictly one after another, each 2 s after the previous answer.
 */
export async function signInWithGoogle(deps: GoogleSignInDeps): Promise<AuthResponse> {
  const { data } = await deps.client.post("/user/auth/google/init");
  const start = validate(GoogleAuthStart, data);
  await deps.openUrl(start.authUrl);

  for (let attempt = 0; attempt < GOOGLE_POLL_ATTEMPTS; attempt++) {
    await deps.wait(GOOGLE_POLL_INTERVAL_MS);
    let reply: unknown;
    try {
      // The secret travels in a header, never in the address, which logs and proxies may keep.
      reply = (
        await deps.client.get(`/user/auth/google/poll/${segment(start.state)}`, {
          headers: { "X-Poll-Secret": start.pollSecret },
        })
      ).data;
    } catch (error) {
      if (error instanceof ApiError && error.status === 404) continue;
      throw error;
    }
    const auth = validate(AuthResponse, reply);
    await deps.bridge.storeAuthData(auth.access_token, auth.refresh_token, auth.user);
    return auth;
  }
  throw new Error(GOOGLE_TIMEOUT_MESSAGE);
}
