// @vitest-environment node
import { createWiredClient } from "@/test/client-harness";
import { realServerForThisFile } from "@/test/real-server";
import { createAuthService } from "./auth-service";
import { GOOGLE_TIMEOUT_MESSAGE } from "./google-sign-in";

const server = realServerForThisFile({ fakeGoogle: true });

/** Plays the system browser: follows the consent page's redirects back to the server. */
async function consentInBrowser(url: string) {
  await (await fetch(url)).text();
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("Google sign-in against the real server and a fake Google", () => {
  it("signs in once the consent has finished in the browser", async () => {
    const wired = createWiredClient(server().url);
    let polls = 0;
    const auth = createAuthService({
      ...wired,
      openUrl: consentInBrowser,
      wait: async () => void polls++,
    });

    const reply = await auth.loginWithGoogle();

    expect(reply.user.email).toBe("maria.google@example.com");
    expect(polls).toBe(1);
    expect(wired.stored()).toMatchObject({ token: reply.access_token, user: reply.user });
  });

  it("gives up after 60 pending answers, none of them logged", async () => {
    const wired = createWiredClient(server().url);
    let polls = 0;
    const auth = createAuthService({
      ...wired,
      openUrl: async () => {}, // the user never finishes the consent
      wait: async () => void polls++,
    });

    await expect(auth.loginWithGoogle()).rejects.toThrow(GOOGLE_TIMEOUT_MESSAGE);

    expect(polls).toBe(60);
    expect(console.error).not.toHaveBeenCalled();
    expect(wired.stored()).toBeNull();
  });
});
