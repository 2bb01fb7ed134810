import { createAuthService } from "@/api/services/auth-service";
import { createWiredClient } from "./client-harness";

let counter = 0;

/** A fresh account on the real server, signed in through the real sign-in flow. */
export async function signedInSession(baseUrl: string) {
  const wired = createWiredClient(baseUrl);
  const auth = createAuthService({
    client: wired.client,
    bridge: wired.bridge,
    openUrl: async () => {},
  });
  const email = `ana.${process.pid}.${++counter}.${Date.now()}@velmirano.test`;
  await auth.register("Ana", email, "segredo1");
  const reply = await auth.login(email, "segredo1");
  wired.client.setAccessToken(reply.access_token);
  return { ...wired, auth, email, password: "segredo1", user: reply.user };
}
