import { vi } from "vitest";
import { createApiClient } from "@/api/client/create-api-client";
import { fetchTransport, type OutgoingRequest } from "@/api/client/http-transport";
import { createNativeAuthBridge } from "@/api/client/native-auth-bridge";
import { createBrowserPlatform } from "@/platform/browser/browser-platform";
import { AUTH_DATA_KEY, type StoredAuthData } from "@/platform/browser/credential-store";
import { MemoryStorage } from "./memory-storage";
import { startStubServer, type StubServer } from "./stub-server";

export interface Answer {
  url: string;
  status: number;
}

export interface WiringOptions {
  timeoutMs?: number;
  storage?: Storage;
}

/**
 * A real client wired as in the web build (credentials in storage, renewal by HTTP) against the
 * backend at `baseUrl`. The transport makes real requests; it only records their order.
 */
export function createWiredClient(baseUrl: string, options: WiringOptions = {}) {
  const storage = options.storage ?? new MemoryStorage();
  const platform = createBrowserPlatform({
    apiBaseUrl: baseUrl,
    storage: () => storage,
    window: () => {
      throw new Error("no window in this test");
    },
  });
  const bridge = createNativeAuthBridge((cmd, args) => platform.invoke(cmd, args));
  const navigate = vi.fn<(path: string) => void>();
  const sends: OutgoingRequest[] = [];
  const answers: Answer[] = [];
  const answerListeners: Array<(answers: Answer[]) => void> = [];

  const client = createApiClient({
    baseUrl,
    bridge,
    navigate,
    timeoutMs: options.timeoutMs,
    timeZone: () => "America/Sao_Paulo",
    transport: async (request) => {
      sends.push(request);
      const reply = await fetchTransport(request);
      answers.push({ url: request.url, status: reply.status });
      for (const listener of answerListeners) listener(answers);
      return reply;
    },
  });

  return {
    client,
    bridge,
    platform,
    storage,
    navigate,
    sends,
    answers,
    onAnswer(listener: (answers: Answer[]) => void) {
      answerListeners.push(listener);
    },
    /** Stores credentials as a sign-in would, and hands the access token to the client. */
    async signIn(token: string, refreshToken: string) {
      const user = { id: "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11", name: "Ana", email: "ana@x.io" };
      await bridge.storeAuthData(token, refreshToken, user);
      client.setAccessToken(token);
    },
    stored(): StoredAuthData | null {
      const text = storage.getItem(AUTH_DATA_KEY);
      return text === null ? null : (JSON.parse(text) as StoredAuthData);
    },
  };
}

/** A wired client against a programmable stub backend. */
export async function createClientHarness(options: WiringOptions = {}) {
  const stub: StubServer = await startStubServer();
  return { stub, ...createWiredClient(stub.url, options), close: () => stub.close() };
}

export type ClientHarness = Awaited<ReturnType<typeof createClientHarness>>;

export function deferred<T = void>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}
