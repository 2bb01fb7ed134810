export type HttpMethod = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";

/** What an error tells about its request; never the headers, which carry the access token. */
export interface ApiRequestInfo {
  method: HttpMethod;
  path: string;
}

/** "http": the server answered with an error status; otherwise no answer came at all. */
export type ApiErrorKind = "http" | "timeout" | "network";

const textField = (body: unknown, field: string): string | undefined => {
  if (typeof body !== "object" || body === null) return undefined;
  const value = (body as Record<string, unknown>)[field];
  return typeof value === "string" && value !== "" ? value : undefined;
};

/**
 * A failed backend call. The backend's error body is `{message, code}`; `message` is Portuguese
 * and meant for the user, so it becomes this error's message when present.
 */
export class ApiError extends Error {
  readonly kind: ApiErrorKind;
  /** The HTTP status; absent for timeouts and network failures. */
  readonly status: number | undefined;
  /** The parsed reply body, when the server answered. */
  readonly body: unknown;
  readonly request: ApiRequestInfo;

  constructor(
    kind: ApiErrorKind,
    request: ApiRequestInfo,
    options: { status?: number; body?: unknown; message?: string; cause?: unknown },
  ) {
    const fallback = `Request failed with status code ${options.status}`;
    super(textField(options.body, "message") ?? options.message ?? fallback, {
      cause: options.cause,
    });
    this.name = "ApiError";
    this.kind = kind;
    this.status = options.status;
    this.body = options.body;
    this.request = request;
  }

  /** The `message` field of the backend's error body. */
  get bodyMessage(): string | undefined {
    return textField(this.body, "message");
  }

  /** The `code` field of the backend's error body, e.g. "GOOGLE_REAUTH_REQUIRED". */
  get code(): string | undefined {
    return textField(this.body, "code");
  }
}
