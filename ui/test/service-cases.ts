import type { StubReply } from "./stub-server";
import type { ClientHarness } from "./client-harness";

/** One service call, the request it must send, and what it must answer. */
export interface RequestCase<S> {
  call: (service: S) => Promise<unknown>;
  method: string;
  /** Path and query exactly as they reach the server. */
  url: string;
  body?: unknown;
  reply: StubReply;
  result?: unknown;
}

/** Serves `reply` for the case's path, runs the call, and checks the one request it sent. */
export async function runRequestCase<S>(h: ClientHarness, service: S, c: RequestCase<S>) {
  const path = new URL(c.url, "http://x").pathname;
  h.stub.on(c.method, path, c.reply);
  const result = await c.call(service);
  expect(h.stub.requests).toHaveLength(1);
  const [request] = h.stub.requests;
  expect(`${request.method} ${request.url}`).toBe(`${c.method} ${c.url}`);
  expect(request.body).toEqual(c.body);
  if ("result" in c) expect(result).toEqual(c.result);
  return result;
}
