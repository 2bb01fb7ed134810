// @vitest-environment node
import { MemoryStorage } from "@/test/memory-storage";
import { startStubServer, type StubServer } from "@/test/stub-server";
import { createBrowserPlatform } from "./browser-platform";
import { AUTH_DATA_KEY } from "./credential-store";

const user = { id: "u1", name: "Ana", email: "ana@x.io" };

function platformWith(storage = new MemoryStorage(), apiBaseUrl = "http://127.0.0.1:9") {
  const platform = createBrowserPlatform({
    apiBaseUrl,
    storage: () => storage,
    window: () => {
      throw new Error("no window");
    },
    channelName: `test-${Math.random()}`,
  });
  return { platform, storage };
}

describe("the credential commands of the web build", () => {
  it("store, read, update and clear with the desktop's results", async () => {
    const { platform, storage } = platformWith();

    expect(await platform.invoke("get_auth_data")).toBeNull();
    expect(await platform.invoke("is_authenticated")).toBe(false);
    await platform.invoke("store_auth_data", { token: "a", refreshToken: "r", user });
    expect(await platform.invoke("get_auth_data")).toEqual({
      token: "a",
      refresh_token: "r",
      user,
    });
    expect(await platform.invoke("is_authenticated")).toBe(true);
    await platform.invoke("update_access_token", { token: "b" });
    expect(JSON.parse(storage.getItem(AUTH_DATA_KEY)!)).toEqual({
      token: "b",
      refresh_token: "r",
      user,
    });
    expect(await platform.invoke("clear_auth_data")).toBeNull();
    expect(await platform.invoke("get_auth_data")).toBeNull();
  });

  it.each([
    [
      "store_auth_data",
      { token: "a", refresh_token: "r", user },
      "command store_auth_data missing required key refreshToken",
    ],
    [
      "store_auth_data",
      { token: 1, refreshToken: "r", user },
      "invalid args `token` for command `store_auth_data`: expected a string",
    ],
    [
      "store_auth_data",
      { token: "a", refreshToken: "r", user: { id: "u1" } },
      "invalid args `user` for command `store_auth_data`: missing field `name`",
    ],
    ["update_access_token", { token: "b" }, "No auth data found"],
    ["refresh_access_token", {}, "No auth data found"],
    [
      "open_task_window",
      { taskData: { title: "x", time_remaining: 12.5, progress: 0, event_type: "work" } },
      "invalid args `taskData` for command `open_task_window`: invalid value for field `time_remaining`",
    ],
    [
      "open_task_window",
      { taskData: { title: "x", time_remaining: 1, event_type: "work" } },
      "invalid args `taskData` for command `open_task_window`: missing field `progress`",
    ],
    ["launch_rockets", {}, "Command launch_rockets not found"],
    [
      "open_url",
      { url: "javascript:alert(1)" },
      "Failed to open URL: only http and https addresses open",
    ],
  ])("%s with %o fails with %j", async (cmd, args, text) => {
    await expect(platformWith().platform.invoke(cmd, args)).rejects.toBe(text);
  });

  it("treats unreadable stored credentials as none, with a warning", async () => {
    const storage = new MemoryStorage();
    storage.setItem(AUTH_DATA_KEY, JSON.stringify({ token: "a", refresh_token: "r" }));
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});

    expect(await platformWith(storage).platform.invoke("get_auth_data")).toBeNull();
    expect(warn.mock.calls[0][0]).toMatch(
      /^Warning: Failed to load auth data from file: Failed to parse auth data: /,
    );
    expect(storage.getItem(AUTH_DATA_KEY)).not.toBeNull();
    vi.restoreAllMocks();
  });
});

describe("the token renewal of the web build", () => {
  let stub: StubServer;
  beforeEach(async () => {
    stub = await startStubServer();
  });
  afterEach(() => stub.close());

  async function signedIn() {
    const { platform, storage } = platformWith(new MemoryStorage(), stub.url);
    await platform.invoke("store_auth_data", { token: "old", refreshToken: "r1", user });
    return { platform, storage };
  }

  it("answers the new token and keeps the refresh token", async () => {
    stub.on("POST", "/user/refresh", {
      status: 200,
      body: { access_token: "new", refresh_token: "r2" },
    });
    const { platform } = await signedIn();

    expect(await platform.invoke("refresh_access_token")).toBe("new");
    expect(await platform.invoke("get_auth_data")).toEqual({
      token: "new",
      refresh_token: "r1",
      user,
    });
    expect(stub.requests[0].body).toEqual({ refresh_token: "r1" });
  });

  it.each([
    [{ status: 401 }, /^Refresh token failed with status: 401 Unauthorized$/],
    [{ status: 599 }, /^Refresh token failed with status: 599 <unknown status code>$/],
    [{ status: 200, body: { token: "x" } }, /^Failed to parse refresh response: /],
    [{ status: 200, body: "not json" }, /^Failed to parse refresh response: /],
  ])("fails on %o and leaves the credentials as they were", async (reply, text) => {
    stub.on("POST", "/user/refresh", reply);
    const { platform } = await signedIn();

    await expect(platform.invoke("refresh_access_token")).rejects.toMatch(text);
    expect(await platform.invoke("get_auth_data")).toEqual({
      token: "old",
      refresh_token: "r1",
      user,
    });
  });

  it("fails when no server answers", async () => {
    const { platform } = await signedIn();
    await stub.close();
    await expect(platform.invoke("refresh_access_token")).rejects.toMatch(
      /^Failed to refresh token: /,
    );
  });

  it("discards the new token when the user signed out meanwhile", async () => {
    const { platform } = await signedIn();
    stub.on("POST", "/user/refresh", async () => {
      await platform.invoke("clear_auth_data");
      return { status: 200, body: { access_token: "new" } };
    });

    await expect(platform.invoke("refresh_access_token")).rejects.toBe("No auth data found");
    expect(await platform.invoke("get_auth_data")).toBeNull();
  });
});

describe("the event bus of the web build", () => {
  it("reaches the sender's own window and the other windows", async () => {
    const options = {
      apiBaseUrl: "http://h",
      storage: () => new MemoryStorage(),
      channelName: `bus-${Math.random()}`,
    };
    const sender = createBrowserPlatform(options);
    const other = createBrowserPlatform(options);
    const received: Array<[string, unknown]> = [];
    const arrived = new Promise<void>((resolve) => {
      const record = (who: string) => (payload: unknown) => {
        received.push([who, payload]);
        if (received.length === 2) resolve();
      };
      void sender.listen("task-completed", record("sender"));
      void other.listen("task-completed", record("other"));
    });

    await sender.emit("task-completed", { taskId: "t1" });
    await arrived;

    expect(received).toEqual(
      expect.arrayContaining([
        ["sender", { taskId: "t1" }],
        ["other", { taskId: "t1" }],
      ]),
    );
  });
});
