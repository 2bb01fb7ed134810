// The signed self-update as a user meets it: version 0.1.9 installed in a folder of its own finds
// 0.2.0 on its update channel (served here on loopback), downloads it with progress, verifies it,
// puts it in place and starts again as 0.2.0; a package signed with another key is never
// installed and the UI says why. VELMIRANO_BUILD_DIR names the build with the two test builds,
// VELMIRANO_SERVER_BIN the server, which runs on their backend port so the installed copies (with
// no server beside them) have one.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { readdirSync, readlinkSync } from "node:fs";
import { copyFile, mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import http from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, beforeEach, it } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { startVelmiranoServer } from "../support/programs.mjs";
import { appIdHeld } from "./processes.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";

const run = promisify(execFile);
const repo = fileURLToPath(new URL("../..", import.meta.url));
const build = process.env.VELMIRANO_BUILD_DIR;
const here = join(build ?? "", "tests/e2e-desktop");
const builds = {
  installed: join(here, "velmirano-e2e-0.1.9"),
  published: join(here, "velmirano-e2e-0.2.0"),
};
const channelKey = join(here, "update-channel/channel.key");
const settingsFile = join(here, "e2e-settings.json");

const statusCard = (text) => `//*[@role="status"][contains(normalize-space(), "${text}")]`;

let work;
let channel;
let driver;
let server;

async function sha256(file) {
  return createHash("sha256")
    .update(await readFile(file))
    .digest("hex");
}

/** The running processes whose program is `file`, by pid. */
function processesOf(file) {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`).startsWith(file);
      } catch {
        return false;
      }
    });
}

/**
 * The update channel on the port the test builds ask: it serves latest.json and the package from
 * `dir`, notes who asked, and holds each package download until the test lets it through, first
 * half and then the rest.
 */
async function startChannel(manifestUrl) {
  const { port, pathname } = new URL(manifestUrl);
  const base = pathname.slice(0, pathname.lastIndexOf("/") + 1);
  const state = { dir: null, requests: [], held: null };
  const server = http.createServer(async (request, response) => {
    state.requests.push({ path: request.url, userAgent: request.headers["user-agent"] });
    const name = request.url.startsWith(base) ? request.url.slice(base.length) : "";
    const file = state.dir && readdirSync(state.dir).includes(name) ? join(state.dir, name) : null;
    if (!file) return response.writeHead(404).end();
    const body = await readFile(file);
    if (name === "latest.json") return response.writeHead(200).end(body);
    state.held = { response, body };
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(Number(port), "127.0.0.1", resolve);
  });
  return {
    state,
    baseUrl: `http://127.0.0.1:${port}${base.replace(/\/$/, "")}`,
    /** Serves what packaging/publish wrote to `dir` from now on. */
    publishFrom(dir) {
      Object.assign(state, { dir, requests: [], held: null });
    },
    sendFirstHalf() {
      const { response, body } = state.held;
      response.writeHead(200, {
        "Content-Type": "application/octet-stream",
        "Content-Length": body.length,
      });
      response.write(body.subarray(0, body.length >> 1));
    },
    sendTheRest() {
      const { response, body } = state.held;
      response.end(body.subarray(body.length >> 1));
    },
    manifestAskedBy(userAgent) {
      return state.requests.some(
        (r) => r.path.endsWith("/latest.json") && r.userAgent === userAgent,
      );
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

/** Signs `program` as `version` with `key` into a new folder, as a release would. */
async function publish(program, version, key) {
  const out = await mkdtemp(join(work, "published-"));
  await run(join(repo, "packaging/publish"), [
    ...["-k", key, "-u", channel.baseUrl, "-v", version],
    ...[program, out],
  ]);
  return out;
}

/** Installs the 0.1.9 build as the program of a fresh folder the user owns. */
async function install() {
  const bin = await mkdtemp(join(work, "prefix-"));
  const program = join(bin, "velmirano");
  await copyFile(builds.installed, program);
  await run("chmod", ["755", program]);
  return program;
}

async function stopAll(program) {
  for (const pid of processesOf(program)) process.kill(Number(pid), "SIGKILL");
  await waitFor(() => processesOf(program).length === 0, { what: `${program} to end` });
  await waitFor(async () => !(await appIdHeld()), { what: "the app's id to leave the bus" });
}

before(async () => {
  assert.ok(build, "VELMIRANO_BUILD_DIR must name the build folder");
  work = await mkdtemp(join(tmpdir(), "velmirano-e2e-update-"));
  const { api, manifest } = JSON.parse(await readFile(settingsFile, "utf8"));
  channel = await startChannel(manifest);
  server = await startVelmiranoServer(process.env.VELMIRANO_SERVER_BIN, [], {
    port: Number(new URL(api).port),
  });
  await mkdir(join(work, "tmp"));
  await mkdir(join(work, "cache"));
  driver = await Driver.start({
    env: {
      ...process.env,
      HOME: work,
      XDG_DATA_HOME: join(work, "data"),
      XDG_CONFIG_HOME: join(work, "config"),
      XDG_CACHE_HOME: join(work, "cache"),
      TMPDIR: join(work, "tmp"),
    },
  });
});

after(async () => {
  await driver?.stop();
  await channel?.close();
  await server?.stop();
  // Web processes of the ended apps may still be writing their caches for a moment.
  if (work) await rm(work, { recursive: true, force: true, maxRetries: 10 });
});

let program;
let session;

beforeEach(async () => {
  program = await install();
});

afterEach(async () => {
  await session?.delete().catch(() => {});
  await stopAll(program);
});

it("downloads with progress, verifies, installs and restarts as 0.2.0", async () => {
  channel.publishFrom(await publish(builds.published, "0.2.0", channelKey));
  session = await Session.create(driver, program, ["--automation"]);
  await session.useMainWindow();
  const [pid] = await waitFor(() => processesOf(program).length === 1 && processesOf(program), {
    what: "the installed program to run",
  });
  await waitFor(() => channel.state.held, { what: "the package download" });
  assert.ok(channel.manifestAskedBy("Velmirano/0.1.9"));
  await session.execute(`window.__progress = [];
    window.__VELMIRANO__.listen("shell.update.progress", (e) => window.__progress.push(e.payload));`);
  channel.sendFirstHalf();
  const events = await waitFor(
    async () => {
      const seen = await session.execute("return window.__progress");
      return seen.some((e) => e.event === "Progress") && seen;
    },
    { what: "progress events" },
  );
  const size = channel.state.held.body.length;
  assert.deepEqual(events[0], { event: "Started", contentLength: size });
  for (const event of events.slice(1)) {
    assert.equal(event.event, "Progress");
    assert.ok(event.chunkLength > 0);
  }
  assert.ok(events.slice(1).reduce((sum, e) => sum + e.chunkLength, 0) <= size);
  await session.find(statusCard("Atualizando"), "the update card");

  channel.sendTheRest();
  // The same process runs the new program file, and the new program asks the channel as 0.2.0.
  await waitFor(() => channel.manifestAskedBy("Velmirano/0.2.0"), {
    what: "the restarted program to ask the channel as 0.2.0",
    timeout: 30000,
  });
  assert.equal(readlinkSync(`/proc/${pid}/exe`), program);
  assert.equal(await sha256(program), await sha256(builds.published));
  assert.deepEqual(
    readdirSync(join(work, "tmp")).filter((f) => f.startsWith("velmirano-update")),
    [],
  );
});

it("keeps running 0.1.9 when the package is signed with another key, and says why", async () => {
  const otherKey = join(work, "other.key");
  await run("minisign", ["-G", "-W", "-f", "-p", join(work, "other.pub"), "-s", otherKey]);
  channel.publishFrom(await publish(builds.published, "0.2.0", otherKey));
  session = await Session.create(driver, program, ["--automation"]);
  await session.useMainWindow();

  await waitFor(() => channel.state.held, { what: "the package download" });
  channel.sendFirstHalf();
  channel.sendTheRest();
  const card = await session.find(statusCard("Falha na atualização"), "the failure card");
  const text = await session.call("GET", `/element/${card}/text`);
  assert.match(text, /Failed to verify the update/);

  const [pid] = processesOf(program);
  assert.equal(readlinkSync(`/proc/${pid}/exe`), program);
  assert.equal(await sha256(program), await sha256(builds.installed));
  assert.deepEqual(
    readdirSync(join(work, "tmp")).filter((f) => f.startsWith("velmirano-update")),
    [],
  );
  assert.equal(channel.manifestAskedBy("Velmirano/0.2.0"), false);
});
