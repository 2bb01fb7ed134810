// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createUserService } from "./user-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("UserService against the real server", () => {
  it("reads the profile of a new user, not yet onboarded", async () => {
    const session = await signedInSession(server().url);

    const profile = await createUserService(session.client).getUserById(session.user.id);

    expect(profile).toMatchObject({ id: session.user.id, name: "Ana", email: session.email });
    expect(profile.onboardingCompletedAt ?? null).toBeNull();
  });

  it("stores the day window", async () => {
    const session = await signedInSession(server().url);
    const users = createUserService(session.client);

    const changed = await users.updateMe({ startTime: "08:00", endTime: "22:30" });

    expect(changed).toMatchObject({ startTime: "08:00", endTime: "22:30" });
    expect(await users.getUserById(session.user.id)).toMatchObject({ startTime: "08:00" });
  });

  it("fails with the fixed sentence for another user's id", async () => {
    const session = await signedInSession(server().url);
    const other = await signedInSession(server().url);

    await expect(createUserService(session.client).getUserById(other.user.id)).rejects.toThrow(
      "Failed to fetch user data",
    );
  });
});
