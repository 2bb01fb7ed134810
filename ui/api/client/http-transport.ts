import type { HttpMethod } from "./api-error";

export interface OutgoingRequest {
  method: HttpMethod;
  url: string;
  headers: Record<string, string>;
  body?: string;
  timeoutMs: number;
}

export interface RawResponse {
  status: number;
  data: unknown;
}

/** One HTTP exchange. Resolves for every status; rejects only when no answer came. */
export type Transport = (request: OutgoingRequest) => Promise<RawResponse>;

export class TransportFailure extends Error {
  constructor(
    readonly kind: "timeout" | "network",
    message: string,
    cause: unknown,
  ) {
    super(message, { cause });
    this.name = "TransportFailure";
  }
}

function parseBody(text: string): unknown {
  if (text === "") return null;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

const describe = (error: unknown) => (error instanceof Error ? error.message : String(error));

export const fetchTransport: Transport = async (request) => {
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, request.timeoutMs);
  try {
    const response = await fetch(request.url, {
      method: request.method,
      headers: request.headers,
      body: request.body,
      signal: controller.signal,
    });
    return { status: response.status, data: parseBody(await response.text()) };
  } catch (error) {
    if (timedOut) {
      throw new TransportFailure("timeout", `timeout of ${request.timeoutMs}ms exceeded`, error);
    }
    throw new TransportFailure("network", `Network Error: ${describe(error)}`, error);
  } finally {
    clearTimeout(timer);
  }
};
