import type { CommandArgs } from "../types";
import { isText, requireRecord, requireText } from "./command-args";
import { describeError } from "./describe-error";

/** Local-storage key of the web build's credentials (the desktop keeps them in a file). */
export const AUTH_DATA_KEY = "auth_data";

export interface StoredAuthData {
  token: string;
  refresh_token: string;
  user: { id: string; name: string; email: string };
}

function parseAuthData(text: string): StoredAuthData {
  const value: unknown = JSON.parse(text);
  const record = value as Partial<StoredAuthData> | null;
  const user = record?.user;
  if (
    !record ||
    !isText(record.token) ||
    !isText(record.refresh_token) ||
    !user ||
    !isText(user.id) ||
    !isText(user.name) ||
    !isText(user.email)
  ) {
    throw new Error("missing or mistyped field");
  }
  return {
    token: record.token,
    refresh_token: record.refresh_token,
    user: { id: user.id, name: user.name, email: user.email },
  };
}

/**
 * The desktop credential store's commands over local storage, answering with the same results
 * and error texts. Local storage is shared by the app's windows, as the desktop's store is.
 */
export class CredentialStore {
  constructor(private readonly storage: () => Storage) {}

  load(): StoredAuthData | null {
    const text = this.storage().getItem(AUTH_DATA_KEY);
    if (text === null) return null;
    try {
      return parseAuthData(text);
    } catch (error) {
      console.warn(
        `Warning: Failed to load auth data from file: Failed to parse auth data: ${describeError(error)}`,
      );
      return null;
    }
  }

  private save(data: StoredAuthData): void {
    try {
      this.storage().setItem(AUTH_DATA_KEY, JSON.stringify(data));
    } catch (error) {
      console.warn(
        `Warning: Failed to save auth data to file: Failed to write auth data: ${describeError(error)}`,
      );
    }
  }

  store(args: CommandArgs): null {
    const cmd = "store_auth_data";
    const token = requireText(cmd, args, "token");
    const refreshToken = requireText(cmd, args, "refreshToken");
    const user = requireRecord(cmd, args, "user", { id: isText, name: isText, email: isText });
    this.save({
      token,
      refresh_token: refreshToken,
      user: { id: user.id as string, name: user.name as string, email: user.email as string },
    });
    return null;
  }

  clear(): null {
    this.storage().removeItem(AUTH_DATA_KEY);
    return null;
  }

  /** Replaces the access token, keeping the refresh token and the user. */
  updateAccessToken(token: string): null {
    const current = this.load();
    if (!current) throw "No auth data found";
    this.save({ ...current, token });
    return null;
  }
}
