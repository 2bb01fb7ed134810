const DEFAULT_API_URL = "http://127.0.0.1:8787";

/** The backend base URL without a trailing slash, so paths can be appended as they are. */
export function resolveApiBaseUrl(setting: string | undefined): string {
  const value = setting?.trim() || DEFAULT_API_URL;
  return value.replace(/\/+$/, "");
}
