// A person's session in the desktop app: signing up in the real app against the real server,
// staying signed in across a restart through the credential file, and signing out. The app is
// the build's velmirano-e2e-session program, whose backend is a loopback port this test starts
// the server on. VELMIRANO_BUILD_DIR names the build, VELMIRANO_SERVER_BIN the server.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { waitForAppGone } from "./processes.mjs";
import { heading, menuItem, PLANNER, signUp } from "./sign-up.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { pressIn, running, windowNamed, xdotool } from "./x11.mjs";

const programs = join(process.env.VELMIRANO_BUILD_DIR ?? "", "tests/e2e-desktop");
const app = join(programs, "velmirano-e2e-session");

const WIZARD = `//*[@role="dialog"][@aria-label="Boas-vindas ao Velmirano"]`;

let server;
let home;
let driver;
let credentialFile;

/** Starts the app (one process, both windows) and looks at its main window. */
async function openApp() {
  const session = await Session.create(driver, app, ["--automation"]);
  await session.useMainWindow();
  return session;
}

/** Quits the way a user does, with the app's Quit shortcut, and waits for the process to end. */
async function quit(session) {
  const pid = Number(await xdotool("getwindowpid", await windowNamed("Velmirano")));
  await pressIn("Velmirano", "ctrl+q");
  await waitFor(() => !running(pid), { what: "the app to end" });
  await session.delete().catch(() => {});
  await waitForAppGone(pid);
}

before(async () => {
  assert.ok(process.env.VELMIRANO_BUILD_DIR, "VELMIRANO_BUILD_DIR must name the build folder");
  const settings = JSON.parse(await readFile(join(programs, "e2e-settings.json"), "utf8"));
  server = await startVelmiranoServer(process.env.VELMIRANO_SERVER_BIN, [], {
    port: Number(new URL(settings.api).port),
  });
  home = await mkdtemp(join(tmpdir(), "velmirano-e2e-session-"));
  credentialFile = join(home, "data", "com.zandrel.dev", "auth_data.json");
  await mkdir(join(home, "cache"));
  driver = await Driver.start({
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
    },
  });
});

after(async () => {
  await driver?.stop();
  await server?.stop();
  // Web processes of the ended app may still be writing their caches for a moment.
  if (home) await rm(home, { recursive: true, force: true, maxRetries: 10 });
});

it("signs up, is still signed in after a restart, and signs out to the wizard", async () => {
  const email = `bia.${process.pid}.${Date.now()}@velmirano.test`;

  let session = await openApp();
  await signUp(session, "Bia", email);

  const stored = JSON.parse(await readFile(credentialFile, "utf8"));
  assert.equal(stored.user.email, email);
  assert.ok(stored.refresh_token, "the refresh token is kept");
  await quit(session);

  session = await openApp();
  await session.find(PLANNER, "the planner page after a restart");
  const wizards = await session.call("POST", "/elements", { using: "xpath", value: WIZARD });
  assert.deepEqual(wizards, [], "no wizard for a signed-in user");

  await session.click(`//button[@aria-label="Menu"]`);
  await session.click(menuItem("Sair"));
  await session.find(heading("Bem-vindo(a) ao Velmirano"), "the wizard after signing out");
  await waitFor(() => !existsSync(credentialFile), { what: "the credential file to go" });
  await quit(session);
});
