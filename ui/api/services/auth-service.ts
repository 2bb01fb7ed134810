import { invoke } from "@/platform";
import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { NativeAuthBridge } from "../client/native-auth-bridge";
import {
  AuthResponse,
  LoginRequest,
  RegisterRequest,
  RegisteredUser,
} from "../records/auth-records";
import { validate } from "../records/validation-error";
import { signInWithGoogle, type GoogleSignInDeps } from "./google-sign-in";

export interface AuthServiceDeps {
  client: ApiClient;
  bridge: NativeAuthBridge;
  openUrl: GoogleSignInDeps["openUrl"];
  wait?: GoogleSignInDeps["wait"];
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Sign-in, registration and sign-out. Failures reach the caller unchanged. */
export function createAuthService({ client, bridge, openUrl, wait = sleep }: AuthServiceDeps) {
  return {
    async login(email: string, password: string): Promise<AuthResponse> {
      const body = validate(LoginRequest, { email, password });
      const { data } = await client.post("/user/login", body);
      const reply = validate(AuthResponse, data);
      await bridge.storeAuthData(reply.access_token, reply.refresh_token, reply.user);
      return reply;
    },

    /** Creates the account without signing in. */
    async register(
      name: string,
      email: string,
      password: string,
      bio?: string | null,
    ): Promise<RegisteredUser> {
      const body = validate(
        RegisterRequest,
        bio == null ? { name, email, password } : { name, email, password, bio },
      );
      const { data } = await client.post("/user", body);
      return validate(RegisteredUser, data);
    },

    loginWithGoogle: (): Promise<AuthResponse> =>
      signInWithGoogle({ client, bridge, openUrl, wait }),

    /**
     * Ends the session on the backend when it can be reached, then forgets the stored
     * credentials; a failed revocation does not keep anyone signed in.
     */
    async logout(): Promise<void> {
      const stored = await bridge.getAuthData();
      if (stored?.refresh_token) {
        await client
          .post("/user/logout", { refresh_token: stored.refresh_token })
          .catch(() => undefined);
      }
      await bridge.clearAuthData();
    },

    getToken: async () => (await bridge.getAuthData())?.token ?? null,
    getUser: async () => (await bridge.getAuthData())?.user ?? null,
    isAuthenticated: () => bridge.isAuthenticated(),
  };
}

export type AuthService = ReturnType<typeof createAuthService>;

async function openInSystemBrowser(url: string): Promise<void> {
  try {
    await invoke("open_url", { url });
  } catch (failure) {
    // The host answers a bare text; an Error keeps it readable as `message`.
    throw failure instanceof Error ? failure : new Error(String(failure));
  }
}

export const AuthService: AuthService = createAuthService({
  client: apiClient,
  bridge: NativeAuthBridge,
  openUrl: openInSystemBrowser,
});
