// What the suites that drive the whole desktop app share: the build's velmirano-e2e-session
// program, whose backend is the loopback port it was built for, served here by the real server.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { waitForAppGone } from "./processes.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { captureWindow } from "./x-capture.mjs";
import { pressIn, running, windowNamed, xdotool } from "./x11.mjs";

const programs = join(
  process.env.VELMIRANO_BUILD_DIR ?? "",
  "tests/e2e-desktop",
);
const artifacts = fileURLToPath(
  new URL("../artifacts/e2e-desktop", import.meta.url),
);

/**
 * The hooks of a suite: the server on the app's backend port, the app started under WebDriver
 * with a home of its own (in `zone` when given, else the machine's), its main window current.
 * At the end the app is quit with its shortcut, as a person would, and everything is cleaned up.
 * The returned object holds the current `server`, `session` and `windows` (main and focus).
 */
export function appSuite(name, { zone } = {}) {
  const suite = { server: null, session: null, windows: null };
  let driver;
  let home;
  before(async () => {
    const settings = JSON.parse(
      await readFile(join(programs, "e2e-settings.json"), "utf8"),
    );
    suite.server = await startVelmiranoServer(
      process.env.VELMIRANO_SERVER_BIN,
      [],
      {
        port: Number(new URL(settings.api).port),
      },
    );
    home = await mkdtemp(join(tmpdir(), `velmirano-e2e-${name}-`));
    await mkdir(join(home, "cache"));
    driver = await Driver.start({
      env: {
        ...process.env,
        ...(zone ? { TZ: zone } : {}),
        HOME: home,
        XDG_DATA_HOME: join(home, "data"),
        XDG_CONFIG_HOME: join(home, "config"),
        XDG_CACHE_HOME: join(home, "cache"),
      },
    });
    suite.session = await Session.create(
      driver,
      join(programs, "velmirano-e2e-session"),
      ["--automation"],
    );
    suite.windows = await suite.session.windowsByRole();
    await suite.session.switchTo(suite.windows.main);
  });
  after(async () => {
    if (suite.session) {
      const pid = Number(
        await xdotool("getwindowpid", await windowNamed("Velmirano")),
      );
      await pressIn("Velmirano", "ctrl+q");
      await waitFor(() => !running(pid), { what: "the app to end" });
      await suite.session.delete().catch(() => {});
      await waitForAppGone(pid);
    }
    await driver?.stop();
    await suite.server?.stop();
    // Web processes of the ended app may still be writing their caches for a moment.
    if (home) await rm(home, { recursive: true, force: true, maxRetries: 10 });
  });
  return suite;
}

/** A request to `server` as the user of `token`, answered as JSON; an error answer fails. */
export async function callApi(server, token, method, path, body) {
  const answer = await fetch(server.url + path, {
    method,
    headers: {
      Authorization: `Bearer ${token}`,
      ...(body === undefined ? {} : { "Content-Type": "application/json" }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  assert.ok(answer.ok, `${method} ${path} answered ${answer.status}`);
  return answer.json();
}

/** Saves what the current window shows on the display, once the page has drawn its latest state. */
export async function shoot(session, name) {
  // Fades (a tour bubble's, say) run to their end first; endless ones (the halo) do not end.
  await session.call("POST", "/execute/async", {
    script: `const done = arguments[0];
      const ending = document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
        .map((animation) => animation.finished.catch(() => {}));
      Promise.all(ending).then(() =>
        requestAnimationFrame(() => requestAnimationFrame(() => done())));`,
    args: [],
  });
  const focus = new URL(await session.url()).pathname === "/task-window";
  const picture = await captureWindow(await windowNamed(focus ? "Tarefa Ativa" : "Velmirano"));
  await mkdir(artifacts, { recursive: true });
  await writeFile(join(artifacts, `${name}.png`), picture);
}
