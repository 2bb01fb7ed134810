// The app and its own server, as a person who installed it meets them: with nothing on the
// backend's port the app starts velmirano-server, owns it and stops it on quit; a server already
// there is used and left running; the server never outlives a killed app; a second start brings
// the first app forward; a port held by another program is explained in the window. The app is
// the build's velmirano-e2e-local program, whose backend is a loopback port of its own.
// VELMIRANO_BUILD_DIR names the build, VELMIRANO_SERVER_BIN the server.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import http from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, beforeEach, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { alive, portFree, processesOf, waitForAppGone } from "./processes.mjs";
import { heading, signUp } from "./sign-up.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { pressIn, windowNamed, xdotool } from "./x11.mjs";

const programs = join(process.env.VELMIRANO_BUILD_DIR ?? "", "tests/e2e-desktop");
const app = join(programs, "velmirano-e2e-local");
const serverProgram = process.env.VELMIRANO_SERVER_BIN;

let port;
let home;
let env;
let driver;
let session;
let appPid;

/** Starts the app under automation and waits for its main window. */
async function openApp() {
  session = await Session.create(driver, app, ["--automation"]);
  await session.useMainWindow();
  appPid = Number(await xdotool("getwindowpid", await windowNamed("Velmirano")));
  return session;
}

/** Quits the way a user does, with the app's Quit shortcut, and waits for the process to end. */
async function quit() {
  await pressIn("Velmirano", "ctrl+q");
  await waitFor(() => !alive(appPid), { what: "the app to end" });
}

/** The velmirano-server processes serving the app's port. */
function serversOnPort() {
  return processesOf(serverProgram).filter((p) => p.args.join(" ").includes(`--port ${port}`));
}

before(async () => {
  assert.ok(process.env.VELMIRANO_BUILD_DIR, "VELMIRANO_BUILD_DIR must name the build folder");
  assert.ok(serverProgram, "VELMIRANO_SERVER_BIN must name the server program");
  const settings = JSON.parse(await readFile(join(programs, "e2e-settings.json"), "utf8"));
  port = Number(new URL(settings.local).port);
  home = await mkdtemp(join(tmpdir(), "velmirano-e2e-local-"));
  await mkdir(join(home, "cache"));
  env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
  };
  driver = await Driver.start({ env });
});

beforeEach(async () => {
  assert.ok(await portFree(port), `port ${port} must be free for these tests`);
});

afterEach(async () => {
  await session?.delete().catch(() => {});
  session = undefined;
  if (appPid) await waitForAppGone(appPid, port);
  appPid = undefined;
});

after(async () => {
  await driver?.stop();
  // Web processes of the ended apps may still be writing their caches for a moment.
  if (home) await rm(home, { recursive: true, force: true, maxRetries: 10 });
});

it("starts its own server when nothing answers, signs up on it, and stops it on quit", async () => {
  await openApp();
  const [server] = await waitFor(() => serversOnPort().length === 1 && serversOnPort(), {
    what: "the app's server",
  });
  assert.equal(server.ppid, appPid, "the app started the server");
  assert.equal(server.pid > 0, true);

  await signUp(session, "Caio", `caio.${process.pid}.${Date.now()}@velmirano.test`);
  // The server's own default data folder, under the user's data folder.
  assert.ok(existsSync(join(home, "data", "velmirano-server", "velmirano.db")));

  await quit();
  // The app waits for its server before it ends: nothing is left once it has.
  assert.deepEqual(serversOnPort(), []);
  assert.equal(alive(server.pid), false);
  assert.equal(await portFree(port), true);
});

it("uses a server that is already running and leaves it running", async () => {
  const running = await startVelmiranoServer(serverProgram, [], { port });
  try {
    await openApp();
    await session.find(heading("Bem-vindo(a) ao Velmirano"), "the UI on the running server");
    assert.deepEqual(
      serversOnPort().filter((p) => p.ppid === appPid),
      [],
      "the app started no server of its own",
    );
    await quit();
    const health = await fetch(`${running.url}/health`).then((r) => r.json());
    assert.deepEqual(health, { status: "ok" });
  } finally {
    await running.stop();
  }
});

it("leaves no server behind when the app is killed", async () => {
  await openApp();
  const [server] = await waitFor(() => serversOnPort().length === 1 && serversOnPort(), {
    what: "the app's server",
  });
  process.kill(appPid, "SIGKILL");
  await waitFor(() => !alive(server.pid), { what: "the server to end with the app" });
  await waitFor(() => portFree(port), { what: "the port to be free" });
});

it("brings the running app forward on a second start instead of starting another", async () => {
  await openApp();
  // The focus window takes the keyboard when it opens; the second start must take it back.
  const opened = await session.invoke("open_task_window", {
    taskData: { title: "Escrever", time_remaining: 25, progress: 0, event_type: "work" },
  });
  assert.deepEqual(opened, { ok: true, value: null });
  await waitFor(async () => (await xdotool("getwindowfocus", "getwindowname")) === "Tarefa Ativa", {
    what: "the focus window to have the keyboard",
  });

  const second = spawn(app, [], { env, stdio: ["ignore", "inherit", "inherit"] });
  const [code] = await new Promise((resolve) => second.once("exit", (...ended) => resolve(ended)));
  assert.equal(code, 0, "the second start ends at once");
  await waitFor(async () => (await xdotool("getwindowfocus", "getwindowname")) === "Velmirano", {
    what: "the main window to come forward",
  });
  assert.deepEqual(
    processesOf(app).map((p) => p.pid),
    [appPid],
    "one app process",
  );
  assert.equal(serversOnPort().length, 1, "one server");
  await quit();
});

it("says in the window when another program holds the port", async () => {
  const other = http.createServer((request, response) =>
    response.writeHead(200, { "content-type": "text/html" }).end("<p>outro programa</p>"),
  );
  await new Promise((resolve) => other.listen(port, "127.0.0.1", resolve));
  try {
    await openApp();
    await session.find(heading("Não foi possível iniciar o Velmirano"), "the failure page");
    const id = await session.find("//main[@role='alert']");
    const text = await session.call("GET", `/element/${id}/text`);
    assert.match(
      text,
      new RegExp(
        `A porta ${port} deste computador está ocupada por outro programa, que não é o servidor do Velmirano\\.`,
      ),
    );
    assert.deepEqual(serversOnPort(), [], "no server was started");
    await quit();
  } finally {
    other.closeAllConnections();
    await new Promise((resolve) => other.close(resolve));
  }
});
