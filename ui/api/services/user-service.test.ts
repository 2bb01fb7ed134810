// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { ID, user } from "@/test/fixtures";
import { createUserService, type UserService } from "./user-service";

let h: ClientHarness;
let service: UserService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createUserService(h.client);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

describe("UserService", () => {
  it("fetches the profile by id with the stored token", async () => {
    h.client.setAccessToken("tok");
    h.stub.on("GET", `/user/${ID}`, { status: 200, body: { ...user, passwordHash: "x" } });

    expect(await service.getUserById(ID)).toEqual(user);
    expect(h.stub.requests[0].headers.authorization).toBe("Bearer tok");
  });

  it("sends the day window as a profile change", async () => {
    const changed = { ...user, startTime: "08:00", endTime: "22:00" };
    h.stub.on("PATCH", "/user", { status: 200, body: changed });

    expect(await service.updateMe({ startTime: "08:00", endTime: "22:00" })).toEqual(changed);
    expect(h.stub.requests[0].body).toEqual({ startTime: "08:00", endTime: "22:00" });
  });

  it.each<[string, (s: UserService) => Promise<unknown>, string, string]>([
    ["getUserById", (s) => s.getUserById(ID), "Error fetching user:", "Failed to fetch user data"],
    ["updateMe", (s) => s.updateMe({ name: "A" }), "Error updating user:", "Failed to update user"],
  ])("%s logs %j and fails with %j", async (_name, call, logText, failText) => {
    await expect(call(service)).rejects.toEqual(new Error(failText));
    expect(console.error).toHaveBeenCalledWith(logText, expect.anything());
  });
});
