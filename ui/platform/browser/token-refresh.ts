import { describeStatus } from "./reason-phrase";
import { describeError } from "./describe-error";

/**
 * Asks the backend for a new access token, as the desktop host does: no time limit, no bearer
 * header, and the stored refresh token is never replaced. Rejects with the host's error texts.
 */
export async function renewAccessToken(apiBaseUrl: string, refreshToken: string): Promise<string> {
  let response: Response;
  try {
    response = await fetch(`${apiBaseUrl}/user/refresh`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ refresh_token: refreshToken }),
    });
  } catch (error) {
    throw `Failed to refresh token: ${describeError(error)}`;
  }
  if (response.status < 200 || response.status > 299) {
    throw `Refresh token failed with status: ${describeStatus(response.status)}`;
  }
  let body: unknown;
  try {
    body = await response.json();
  } catch (error) {
    throw `Failed to parse refresh response: ${describeError(error)}`;
  }
  const token = (body as { access_token?: unknown } | null)?.access_token;
  if (typeof token !== "string") {
    throw "Failed to parse refresh response: missing text field `access_token`";
  }
  return token;
}
