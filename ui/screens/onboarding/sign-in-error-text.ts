/**
 * What the sign-in card shows for a failure: the backend's own message first (it is written for
 * users), then the error's message, then the card's fallback.
 */
export function signInErrorText(error: unknown, fallback: string): string {
  const body = (error as { body?: unknown } | null)?.body;
  const bodyMessage = (body as { message?: unknown } | null)?.message;
  if (typeof bodyMessage === "string" && bodyMessage) return bodyMessage;
  if (error instanceof Error && error.message) return error.message;
  return fallback;
}
