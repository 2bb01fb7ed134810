// @vitest-environment node
import type { MockInstance } from "vitest";
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { ApiError } from "./api-error";
import { buildUrl } from "./create-api-client";

let h: ClientHarness;
let errors: MockInstance<typeof console.error>;

beforeEach(() => {
  errors = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h?.close();
  vi.restoreAllMocks();
});

describe("request decoration", () => {
  it.each([
    ["post", "/user", undefined],
    ["patch", "/user", "Bearer tok"],
    ["get", "/user/auth/google/poll/abc", undefined],
    ["post", "/user/login", undefined],
    ["get", "/tasks", "Bearer tok"],
    ["delete", "/schedules/1", "Bearer tok"],
  ] as const)("%s %s carries authorization %s", async (method, path, expected) => {
    h = await createClientHarness();
    h.client.setAccessToken("tok");
    h.stub.on(method.toUpperCase(), path, { status: 200, body: {} });

    await (method === "get" || method === "delete"
      ? h.client[method](path)
      : h.client[method](path, { a: 1 }));

    expect(h.stub.requests[0].headers.authorization).toBe(expected);
    expect(h.stub.requests[0].headers["x-time-zone"]).toBe("America/Sao_Paulo");
  });

  it("sends no bearer header while no token is held", async () => {
    h = await createClientHarness();
    h.stub.on("GET", "/tasks", { status: 200, body: [] });
    await h.client.get("/tasks");
    expect(h.stub.requests[0].headers.authorization).toBeUndefined();
  });

  it("sends JSON bodies with their content type, and no content type without a body", async () => {
    h = await createClientHarness();
    h.stub.on("POST", "/agent/conversations", { status: 201, body: { id: "c1" } });

    await h.client.post("/agent/conversations");
    const reply = await h.client.post("/agent/conversations", { content: "olá", preview: false });

    const [bare, withBody] = h.stub.requests;
    expect(bare.headers["content-type"]).toBeUndefined();
    expect(bare.body).toBeUndefined();
    expect(withBody.headers["content-type"]).toBe("application/json");
    expect(withBody.body).toEqual({ content: "olá", preview: false });
    expect(reply).toEqual({ status: 201, data: { id: "c1" } });
  });

  it.each([
    [
      "/schedules/google",
      { startDate: "2026-03-01T10:00:00.000Z" },
      "/schedules/google?startDate=2026-03-01T10%3A00%3A00.000Z",
    ],
    [
      "/tasks/schedules",
      { pendingOnly: true, page: undefined },
      "/tasks/schedules?pendingOnly=true",
    ],
    ["/agent/conversations", { page: 1, limit: 20 }, "/agent/conversations?page=1&limit=20"],
    ["/schedules/google?", {}, "/schedules/google?"],
    ["/schedules/google?", { endDate: "a b&c" }, "/schedules/google?endDate=a+b%26c"],
    ["/x?y=1", { z: 2 }, "/x?y=1&z=2"],
  ])("encodes %s with %o as %s", (path, query, expected) => {
    expect(buildUrl("http://h", path, query)).toBe(`http://h${expected}`);
  });
});

describe("failures", () => {
  it("exposes the status, the body's message and code", async () => {
    h = await createClientHarness();
    h.stub.on("PATCH", "/categories/c1", {
      status: 409,
      body: { message: "Já existe uma categoria com esse nome.", code: "DUPLICATE" },
    });

    const failure = await h.client.patch("/categories/c1", { name: "x" }).catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({
      kind: "http",
      status: 409,
      code: "DUPLICATE",
      bodyMessage: "Já existe uma categoria com esse nome.",
      message: "Já existe uma categoria com esse nome.",
      request: { method: "PATCH", path: "/categories/c1" },
    });
    expect(errors).toHaveBeenCalledWith("Response error:", failure);
  });

  it("names the status when the body carries no message", async () => {
    h = await createClientHarness();
    h.stub.on("GET", "/tasks", { status: 500 });
    await expect(h.client.get("/tasks")).rejects.toThrow("Request failed with status code 500");
  });

  it("fails a request that outlasts the time limit and logs it", async () => {
    h = await createClientHarness({ timeoutMs: 50 });
    h.stub.on("GET", "/tasks", "hang");

    const failure = await h.client.get("/tasks").catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ kind: "timeout", status: undefined });
    expect(errors).toHaveBeenCalledWith("Response error:", failure);
  });

  it("fails a request that finds no server and logs it", async () => {
    h = await createClientHarness();
    await h.stub.close();

    const failure = await h.client.get("/tasks").catch((e: unknown) => e);

    expect(failure).toMatchObject({ kind: "network", status: undefined });
    expect(errors).toHaveBeenCalledWith("Response error:", failure);
  });

  it("does not log a pending Google poll, but logs other 404s", async () => {
    h = await createClientHarness();
    h.client.setAccessToken("tok");

    await expect(h.client.get("/user/auth/google/poll/s1")).rejects.toMatchObject({ status: 404 });
    expect(errors).not.toHaveBeenCalled();
    expect(h.stub.requests[0].headers.authorization).toBeUndefined();

    await expect(h.client.get("/tasks/nope")).rejects.toMatchObject({ status: 404 });
    expect(errors).toHaveBeenCalledWith("Response error:", expect.any(ApiError));
  });

  it("logs a request that cannot be prepared and fails with its error", async () => {
    h = await createClientHarness();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;

    await expect(h.client.post("/tasks", cyclic)).rejects.toThrow(TypeError);
    expect(errors).toHaveBeenCalledWith("Request error:", expect.any(TypeError));
    expect(h.stub.requests).toHaveLength(0);
  });
});
