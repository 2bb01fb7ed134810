import type { ApiError } from "./api-error";
import type { NativeAuthBridge } from "./native-auth-bridge";

export interface RefreshGateDeps {
  bridge: Pick<NativeAuthBridge, "refreshAccessToken" | "clearAuthData">;
  setAccessToken(token: string | null): void;
  /** A full document load, which drops this window's state and pending requests. */
  navigate(path: string): void;
  /** Logs a failure the way every other failed call is logged, and rethrows it. */
  fail(error: ApiError): never;
}

interface Waiter {
  resume(): void;
  giveUp(): void;
  reject(error: unknown): void;
}

/**
 * Renews the access token after a 401, at most one renewal at a time. Requests refused while a
 * renewal runs wait for it; they are sent again in the order they were refused, before the
 * request that started the renewal, or failed with its outcome.
 */
export function createRefreshGate(deps: RefreshGateDeps) {
  let refreshing = false;
  let waiting: Waiter[] = [];

  const leave = () => {
    const released = waiting;
    waiting = [];
    refreshing = false;
    return released;
  };

  return async function enter<T>(resend: () => Promise<T>, refused: ApiError): Promise<T> {
    if (refreshing) {
      return new Promise<T>((resolve, reject) => {
        waiting.push({
          // Sends at once, so that waiting requests leave in their queue order.
          resume: () => void resend().then(resolve, reject),
          giveUp: () => {
            try {
              deps.fail(refused);
            } catch (error) {
              reject(error);
            }
          },
          reject,
        });
      });
    }

    refreshing = true;
    console.log("🔄 Access token expired, refreshing...");
    let token: string | null;
    try {
      token = await deps.bridge.refreshAccessToken();
    } catch (refreshError) {
      console.error("❌ Failed to refresh token:", refreshError);
      deps.setAccessToken(null);
      let outcome = refreshError;
      try {
        await deps.bridge.clearAuthData();
        deps.navigate("/auth");
      } catch (clearError) {
        outcome = clearError;
      }
      for (const waiter of leave()) waiter.reject(outcome);
      throw outcome;
    }

    if (!token) {
      for (const waiter of leave()) waiter.giveUp();
      return deps.fail(refused);
    }
    console.log("✅ Access token refreshed successfully");
    deps.setAccessToken(token);
    for (const waiter of leave()) waiter.resume();
    return resend();
  };
}
