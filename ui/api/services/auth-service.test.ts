// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { AT, authResponse, ID } from "@/test/fixtures";
import { ApiError } from "../client/api-error";
import { ValidationError } from "../records/validation-error";
import { createAuthService, type AuthService } from "./auth-service";
import { GOOGLE_TIMEOUT_MESSAGE } from "./google-sign-in";

let h: ClientHarness;
let service: AuthService;
let opened: string[];
let waits: number[];
let errors: ReturnType<typeof vi.spyOn>;

beforeEach(async () => {
  h = await createClientHarness();
  opened = [];
  waits = [];
  service = createAuthService({
    client: h.client,
    bridge: h.bridge,
    openUrl: async (url) => void opened.push(url),
    // The clock of the poll: each wait is recorded and ends at once.
    wait: async (ms) => void waits.push(ms),
  });
  errors = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

describe("signing in with a password", () => {
  it("sends the credentials without a bearer header and stores the reply", async () => {
    h.client.setAccessToken("stale");
    h.stub.on("POST", "/user/login", { status: 200, body: { ...authResponse, extra: 1 } });

    expect(await service.login("ana@x.io", "segredo")).toEqual(authResponse);

    expect(h.stub.requests[0].body).toEqual({ email: "ana@x.io", password: "segredo" });
    expect(h.stub.requests[0].headers.authorization).toBeUndefined();
    expect(h.stored()).toEqual({
      token: "access-1",
      refresh_token: "refresh-1",
      user: authResponse.user,
    });
  });

  it("fails before any request on input that breaks the rules", async () => {
    const failure = await service.login("ana", "").catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ValidationError);
    expect(failure).toHaveProperty("message", "Invalid email format; Password is required");
    expect(h.stub.requests).toHaveLength(0);
  });

  it("passes the backend's refusal on unchanged and stores nothing", async () => {
    h.stub.on("POST", "/user/login", {
      status: 401,
      body: { message: "E-mail ou senha incorretos" },
    });

    const failure = await service.login("ana@x.io", "errada").catch((e: unknown) => e);

    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 401, bodyMessage: "E-mail ou senha incorretos" });
    expect(h.stub.count("POST", "/user/refresh")).toBe(0);
    expect(h.navigate).not.toHaveBeenCalled();
    expect(h.stored()).toBeNull();
  });

  it("fails on a reply whose user id is not a uuid, storing nothing", async () => {
    const reply = { ...authResponse, user: { ...authResponse.user, id: "42" } };
    h.stub.on("POST", "/user/login", { status: 200, body: reply });

    await expect(service.login("ana@x.io", "x")).rejects.toBeInstanceOf(ValidationError);
    expect(h.stored()).toBeNull();
  });
});

describe("registering", () => {
  const registered = { id: ID, name: "Ana", email: "ana@x.io", createdAt: AT, updatedAt: AT };

  it("posts the fields without a bearer header and stores nothing", async () => {
    h.client.setAccessToken("stale");
    h.stub.on("POST", "/user", { status: 201, body: { ...registered, password: "hash" } });

    expect(await service.register("Ana", "ana@x.io", "123456")).toEqual(registered);
    expect(h.stub.requests[0].body).toEqual({ name: "Ana", email: "ana@x.io", password: "123456" });
    expect(h.stub.requests[0].headers.authorization).toBeUndefined();
    expect(h.stored()).toBeNull();
  });

  it.each([
    ["a five-character password", "Ana", "12345", "Password must be at least 6 characters"],
    ["an empty name", "", "123456", "Name is required"],
  ])("refuses %s before any request", async (_case, name, password, text) => {
    await expect(service.register(name, "ana@x.io", password)).rejects.toThrow(text);
    expect(h.stub.requests).toHaveLength(0);
  });
});

describe("the stored sign-in", () => {
  it("is read back, and on sign-out revoked on the backend and forgotten", async () => {
    h.stub.on("POST", "/user/logout", { status: 204 });
    await h.signIn("tok", "ref");
    expect(await service.getToken()).toBe("tok");
    expect(await service.getUser()).toMatchObject({ name: "Ana" });
    expect(await service.isAuthenticated()).toBe(true);

    await service.logout();

    expect(h.stub.requests).toHaveLength(1);
    expect(h.stub.requests[0]).toMatchObject({
      method: "POST",
      path: "/user/logout",
      body: { refresh_token: "ref" },
    });
    expect(await service.getToken()).toBeNull();
    expect(await service.getUser()).toBeNull();
    expect(await service.isAuthenticated()).toBe(false);
  });

  it.each([
    ["refuses", () => h.stub.on("POST", "/user/logout", { status: 500, body: { message: "x" } })],
    ["cannot be reached", () => h.stub.close()],
  ])("is forgotten on sign-out even when the backend %s", async (_case, breakBackend) => {
    await h.signIn("tok", "ref");
    await breakBackend();

    await service.logout();

    expect(await service.isAuthenticated()).toBe(false);
    expect(h.stored()).toBeNull();
  });

  it("signs out without a request when nothing is stored", async () => {
    await service.logout();

    expect(h.stub.requests).toHaveLength(0);
  });
});

describe("signing in with Google", () => {
  const start = {
    authUrl: "https://accounts.google.com/o/oauth2/auth?x=1",
    state: "st/1",
    pollSecret: "segredo-do-poll",
  };
  const pollPath = "/user/auth/google/poll/st%2F1";

  function pollAnswers(...replies: Array<{ status: number; body?: unknown }>) {
    h.stub.on("POST", "/user/auth/google/init", { status: 200, body: start });
    let polls = 0;
    h.stub.on("GET", pollPath, () => replies[Math.min(polls++, replies.length - 1)]);
  }

  it("opens the consent page and polls every 2 s until the outcome arrives", async () => {
    pollAnswers(
      { status: 404 },
      { status: 404 },
      { status: 404 },
      { status: 200, body: authResponse },
    );

    expect(await service.loginWithGoogle()).toEqual(authResponse);

    expect(opened).toEqual([start.authUrl]);
    expect(h.stub.count("GET", pollPath)).toBe(4);
    expect(waits).toEqual([2000, 2000, 2000, 2000]);
    expect(h.stored()).toMatchObject({ token: "access-1", refresh_token: "refresh-1" });
    expect(h.stub.requests.every((r) => r.headers.authorization === undefined)).toBe(true);
    const polls = h.stub.requests.filter((r) => r.method === "GET");
    expect(polls.every((r) => r.headers["x-poll-secret"] === "segredo-do-poll")).toBe(true);
    expect(polls.every((r) => !r.url.includes("segredo"))).toBe(true);
    expect(errors).not.toHaveBeenCalled();
  });

  it("stops at the first failure other than 404", async () => {
    pollAnswers({ status: 500, body: { message: "Falhou" } });

    await expect(service.loginWithGoogle()).rejects.toMatchObject({ status: 500 });
    expect(h.stub.count("GET", pollPath)).toBe(1);
  });

  it("gives up after 60 answers of 404", async () => {
    pollAnswers({ status: 404 });

    await expect(service.loginWithGoogle()).rejects.toThrow(GOOGLE_TIMEOUT_MESSAGE);

    expect(GOOGLE_TIMEOUT_MESSAGE).toBe("Tempo esgotado aguardando o login com Google");
    expect(h.stub.count("GET", pollPath)).toBe(60);
    expect(waits).toEqual(Array(60).fill(2000));
    expect(errors).not.toHaveBeenCalled();
    expect(h.stored()).toBeNull();
  });

  it("fails without polling when the browser cannot be opened", async () => {
    pollAnswers({ status: 200, body: authResponse });
    service = createAuthService({
      client: h.client,
      bridge: h.bridge,
      openUrl: () => Promise.reject(new Error("Failed to open URL: no opener")),
      wait: async () => {},
    });

    await expect(service.loginWithGoogle()).rejects.toThrow("Failed to open URL: no opener");
    expect(h.stub.count("GET", pollPath)).toBe(0);
  });
});
