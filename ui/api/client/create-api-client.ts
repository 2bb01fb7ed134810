import { ApiError, type ApiRequestInfo, type HttpMethod } from "./api-error";
import {
  fetchTransport,
  TransportFailure,
  type OutgoingRequest,
  type Transport,
} from "./http-transport";
import type { NativeAuthBridge } from "./native-auth-bridge";
import { createRefreshGate } from "./refresh-gate";
import { isExpectedPollMiss, travelsWithoutToken } from "./token-rule";

export type QueryParams = Record<string, string | number | boolean | null | undefined>;

export interface ApiResponse<T = unknown> {
  status: number;
  data: T;
}

export interface RequestOptions {
  query?: QueryParams;
  /** Extra headers, for values that must not travel in the address. */
  headers?: Record<string, string>;
}

export interface ApiClient {
  get<T = unknown>(path: string, options?: RequestOptions): Promise<ApiResponse<T>>;
  post<T = unknown>(
    path: string,
    body?: unknown,
    options?: RequestOptions,
  ): Promise<ApiResponse<T>>;
  put<T = unknown>(path: string, body?: unknown, options?: RequestOptions): Promise<ApiResponse<T>>;
  patch<T = unknown>(
    path: string,
    body?: unknown,
    options?: RequestOptions,
  ): Promise<ApiResponse<T>>;
  delete<T = unknown>(path: string, options?: RequestOptions): Promise<ApiResponse<T>>;
  /** Replaces the token put on requests as "Bearer …"; null sends none. */
  setAccessToken(token: string | null): void;
}

export interface ApiClientOptions {
  baseUrl: string;
  bridge: Pick<NativeAuthBridge, "refreshAccessToken" | "clearAuthData">;
  navigate?: (path: string) => void;
  timeoutMs?: number;
  transport?: Transport;
  timeZone?: () => string;
}

interface PendingRequest extends ApiRequestInfo {
  query?: QueryParams;
  headers?: Record<string, string>;
  body?: unknown;
  /** Set when its first 401 was handled, so that a request renews the token at most once. */
  retried: boolean;
}

export const DEFAULT_TIMEOUT_MS = 30_000;

const userTimeZone = () => Intl.DateTimeFormat().resolvedOptions().timeZone;

export function buildUrl(baseUrl: string, path: string, query?: QueryParams): string {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(query ?? {})) {
    if (value !== undefined && value !== null) params.append(name, String(value));
  }
  const encoded = params.toString();
  if (encoded === "") return baseUrl + path;
  const joiner = !path.includes("?") ? "?" : path.endsWith("?") ? "" : "&";
  return baseUrl + path + joiner + encoded;
}

/** The one HTTP client of a window; every backend call goes through it. */
export function createApiClient(options: ApiClientOptions): ApiClient {
  const transport = options.transport ?? fetchTransport;
  const timeoutMs = options.timeoutMs ?? DEFAULT_TIMEOUT_MS;
  const timeZone = options.timeZone ?? userTimeZone;
  let accessToken: string | null = null;

  const reportAndFail = (error: ApiError): never => {
    if (!isExpectedPollMiss(error.request.path, error.status))
      console.error("Response error:", error);
    throw error;
  };

  const gate = createRefreshGate({
    bridge: options.bridge,
    setAccessToken: (token) => (accessToken = token),
    navigate: options.navigate ?? ((path) => window.location.assign(path)),
    fail: reportAndFail,
  });

  function prepare(request: PendingRequest): OutgoingRequest {
    const headers: Record<string, string> = { ...request.headers, "X-Time-Zone": timeZone() };
    if (accessToken && !travelsWithoutToken(request.method, request.path)) {
      headers.Authorization = `Bearer ${accessToken}`;
    }
    let body: string | undefined;
    if (request.body !== undefined) {
      headers["Content-Type"] = "application/json";
      body = JSON.stringify(request.body);
    }
    const url = buildUrl(options.baseUrl, request.path, request.query);
    return { method: request.method, url, headers, body, timeoutMs };
  }

  async function send<T>(request: PendingRequest): Promise<ApiResponse<T>> {
    let outgoing: OutgoingRequest;
    try {
      outgoing = prepare(request);
    } catch (error) {
      console.error("Request error:", error);
      throw error;
    }
    const info: ApiRequestInfo = { method: request.method, path: request.path };
    let error: ApiError;
    try {
      const reply = await transport(outgoing);
      if (reply.status >= 200 && reply.status <= 299) return reply as ApiResponse<T>;
      error = new ApiError("http", info, { status: reply.status, body: reply.data });
    } catch (failure) {
      const kind = failure instanceof TransportFailure ? failure.kind : "network";
      const message = failure instanceof Error ? failure.message : String(failure);
      error = new ApiError(kind, info, { message, cause: failure });
    }
    if (
      error.status === 401 &&
      !request.retried &&
      !travelsWithoutToken(request.method, request.path)
    ) {
      request.retried = true;
      return gate(() => send<T>(request), error);
    }
    return reportAndFail(error);
  }

  const call =
    (method: HttpMethod) =>
    <T>(path: string, body?: unknown, requestOptions?: RequestOptions) =>
      send<T>({
        method,
        path,
        body,
        query: requestOptions?.query,
        headers: requestOptions?.headers,
        retried: false,
      });

  return {
    get: (path, requestOptions) => call("GET")(path, undefined, requestOptions),
    post: call("POST"),
    put: call("PUT"),
    patch: call("PATCH"),
    delete: (path, requestOptions) => call("DELETE")(path, undefined, requestOptions),
    setAccessToken(token) {
      accessToken = token;
    },
  };
}
