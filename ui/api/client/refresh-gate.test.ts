// @vitest-environment node
import type { MockInstance } from "vitest";
import { createClientHarness, deferred, type ClientHarness } from "@/test/client-harness";
import { MemoryStorage } from "@/test/memory-storage";
import { ApiError } from "./api-error";

const unauthorized = { status: 401, body: { message: "Token expirado" } };
const tasksPath = "/tasks";

let h: ClientHarness;
let errors: MockInstance<typeof console.error>;
let logs: MockInstance<typeof console.log>;

async function start(storage?: Storage) {
  h = await createClientHarness({ storage });
  await h.signIn("old", "refresh-1");
}

/** Holds the renewal's answer until `count` requests have been refused with 401. */
function holdRenewalUntilRefused(count: number, reply: { status: number; body?: unknown }) {
  const refused = deferred();
  h.onAnswer((answers) => {
    if (answers.filter((a) => a.status === 401).length === count) refused.resolve();
  });
  h.stub.on("POST", "/user/refresh", async () => {
    await refused.promise;
    return reply;
  });
}

const requestNumber = (url: string) => new URL(url).searchParams.get("n");

beforeEach(() => {
  errors = vi.spyOn(console, "error").mockImplementation(() => {});
  logs = vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

describe("when several requests are refused at once", () => {
  it("renews once and sends the waiting ones again in refusal order, the first one last", async () => {
    await start();
    h.stub.on("GET", tasksPath, (r) =>
      r.headers.authorization === "Bearer new"
        ? { status: 200, body: { n: r.query.get("n") } }
        : unauthorized,
    );
    holdRenewalUntilRefused(3, { status: 200, body: { access_token: "new", refresh_token: "x" } });

    const replies = await Promise.all(
      [1, 2, 3].map((n) => h.client.get(tasksPath, { query: { n } })),
    );

    expect(replies.map((r) => r.data)).toEqual([{ n: "1" }, { n: "2" }, { n: "3" }]);
    expect(h.stub.count("POST", "/user/refresh")).toBe(1);
    const refusal = h.answers.filter((a) => a.status === 401).map((a) => requestNumber(a.url));
    const resent = h.sends.slice(3).map((s) => requestNumber(s.url));
    expect(resent).toEqual([refusal[1], refusal[2], refusal[0]]);
    expect(h.sends.slice(3).map((s) => s.headers.Authorization)).toEqual(
      Array(3).fill("Bearer new"),
    );
    expect(h.stored()).toMatchObject({ token: "new", refresh_token: "refresh-1" });
    expect(logs.mock.calls.map((c) => c[0])).toEqual([
      "🔄 Access token expired, refreshing...",
      "✅ Access token refreshed successfully",
    ]);
  });

  it("sends the renewal with the stored refresh token and without a bearer header", async () => {
    await start();
    h.stub.on("GET", tasksPath, (r) =>
      r.headers.authorization === "Bearer new" ? { status: 200, body: [] } : unauthorized,
    );
    h.stub.on("POST", "/user/refresh", { status: 200, body: { access_token: "new" } });

    await h.client.get(tasksPath);

    const renewal = h.stub.requests.find((r) => r.path === "/user/refresh")!;
    expect(renewal.body).toEqual({ refresh_token: "refresh-1" });
    expect(renewal.headers.authorization).toBeUndefined();
  });
});

describe("when the request is refused again after its retry", () => {
  it("fails with that 401 without a second renewal", async () => {
    await start();
    h.stub.on("GET", tasksPath, unauthorized);
    h.stub.on("POST", "/user/refresh", { status: 200, body: { access_token: "new" } });

    const failure = await h.client.get(tasksPath).catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 401, message: "Token expirado" });
    expect(h.stub.count("POST", "/user/refresh")).toBe(1);
    expect(h.stub.count("GET", tasksPath)).toBe(2);
    expect(errors).toHaveBeenCalledWith("Response error:", failure);
    expect(h.navigate).not.toHaveBeenCalled();
  });
});

describe("when the renewal is refused", () => {
  it("clears the credentials, reloads at /auth and fails every waiting request", async () => {
    await start();
    h.stub.on("GET", tasksPath, unauthorized);
    holdRenewalUntilRefused(2, { status: 401, body: { message: "Sessão expirada" } });

    const failures = await Promise.all(
      [1, 2].map((n) => h.client.get(tasksPath, { query: { n } }).catch((e: unknown) => e)),
    );

    for (const failure of failures) {
      expect(failure).toEqual(new Error("Failed to refresh access token"));
    }
    expect(h.navigate.mock.calls).toEqual([["/auth"]]);
    expect(h.stored()).toBeNull();
    expect(h.stub.count("POST", "/user/refresh")).toBe(1);
    expect(errors).toHaveBeenCalledWith(
      "Error refreshing access token:",
      "Refresh token failed with status: 401 Unauthorized",
    );
    expect(errors).toHaveBeenCalledWith("❌ Failed to refresh token:", failures[0]);

    // The dropped token is not sent any more.
    h.stub.on("GET", "/categories", { status: 200, body: [] });
    await h.client.get("/categories");
    expect(h.stub.requests.at(-1)!.headers.authorization).toBeUndefined();
  });

  it("stays on the page and fails with the clearing error when clearing fails", async () => {
    const storage = new MemoryStorage();
    storage.removeItem = () => {
      throw new Error("storage is read-only");
    };
    await start(storage);
    h.stub.on("GET", tasksPath, unauthorized);
    h.stub.on("POST", "/user/refresh", { status: 500 });

    await expect(h.client.get(tasksPath)).rejects.toThrow("Failed to clear auth data");
    expect(h.navigate).not.toHaveBeenCalled();
  });
});

describe("when the renewal yields an empty token", () => {
  it("fails the first and the waiting requests with their 401 and keeps the credentials", async () => {
    await start();
    h.stub.on("GET", tasksPath, unauthorized);
    holdRenewalUntilRefused(2, { status: 200, body: { access_token: "" } });

    const failures = await Promise.all(
      [1, 2].map((n) => h.client.get(tasksPath, { query: { n } }).catch((e: unknown) => e)),
    );

    for (const failure of failures) {
      expect(failure).toBeInstanceOf(ApiError);
      expect(failure).toMatchObject({ status: 401 });
      expect(errors).toHaveBeenCalledWith("Response error:", failure);
    }
    expect(h.stub.count("GET", tasksPath)).toBe(2);
    expect(h.stored()).toMatchObject({ refresh_token: "refresh-1" });
    expect(h.navigate).not.toHaveBeenCalled();
  });
});

describe("when a request that travels without a token is refused", () => {
  it.each([
    ["POST", "/user/login"],
    ["POST", "/user"],
    ["POST", "/user/refresh"],
    ["POST", "/user/auth/google/init"],
  ])("passes the 401 of %s %s on without renewing", async (method, path) => {
    await start();
    h.stub.on(method, path, { status: 401, body: { message: "E-mail ou senha inválidos" } });

    const failure = await h.client.post(path, { email: "ana@x.io" }).catch((e: unknown) => e);

    expect(failure).toMatchObject({ status: 401, bodyMessage: "E-mail ou senha inválidos" });
    expect(h.stub.count("POST", "/user/refresh")).toBe(path === "/user/refresh" ? 1 : 0);
    expect(h.stored()).not.toBeNull();
    expect(h.navigate).not.toHaveBeenCalled();
  });
});
