// The installed app's first start, with nothing else running: /usr/bin/velmirano starts its own
// server, a person signs up, and quitting leaves no server behind. Run it where the app's backend
// port is private (the package suite gives it a network namespace of its own) under a display and
// a session bus; it exits non-zero with the reason when anything fails.
import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { alive, portFree, processesOf, waitForAppGone } from "../e2e-desktop/processes.mjs";
import { signUp } from "../e2e-desktop/sign-up.mjs";
import { Driver, Session, waitFor } from "../e2e-desktop/webdriver.mjs";
import { pressIn, windowNamed, xdotool } from "../e2e-desktop/x11.mjs";

const APP = "/usr/bin/velmirano";
const SERVER = "/usr/bin/velmirano-server";
const PORT = 8787;

const home = await mkdtemp(join(tmpdir(), "velmirano-e2e-package-"));
let driver;
let session;
try {
  assert.ok(await portFree(PORT), `port ${PORT} must be free here`);
  driver = await Driver.start({
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
    },
  });
  session = await Session.create(driver, APP, ["--automation"]);
  await session.useMainWindow();
  const pid = Number(await xdotool("getwindowpid", await windowNamed("Velmirano")));
  const [server] = await waitFor(() => processesOf(SERVER).length === 1 && processesOf(SERVER), {
    what: "the installed server",
  });
  assert.equal(server.ppid, pid, "the app started the server");

  await signUp(session, "Dora", `dora.${process.pid}.${Date.now()}@velmirano.test`);

  await pressIn("Velmirano", "ctrl+q");
  await waitForAppGone(pid, PORT);
  assert.equal(alive(server.pid), false, "the server ended with the app");
  console.log("the installed app started its server, signed up and stopped it on quit");
} catch (error) {
  console.error(error);
  process.exitCode = 1;
} finally {
  await session?.delete().catch(() => {});
  await driver?.stop();
  await rm(home, { recursive: true, force: true, maxRetries: 10 });
}
