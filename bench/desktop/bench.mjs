// Measures the desktop app and `chromium --app` on the same UI build, one after the other.
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { Driver, Session, waitFor } from "../../tests/e2e-desktop/webdriver.mjs";

const RUNS = Number(process.env.VELMIRANO_BENCH_RUNS ?? 11);
const IDLE_MS = Number(process.env.VELMIRANO_BENCH_IDLE_S ?? 60) * 1000;
const app = process.env.VELMIRANO_APP;
const dist = process.env.VELMIRANO_UI_DIST;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Every process whose ancestry reaches `root`, the root included.
function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
    } catch {
      // gone meanwhile
    }
  }
  return [...parents.keys()].filter((pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === root) return true;
    return false;
  });
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// Helpers of the programs (GPU, web processes) may still be writing their caches for a moment
// after the program itself has gone.
async function removeHome(home) {
  await waitFor(
    () => {
      try {
        rmSync(home.dir, { recursive: true, force: true });
        return true;
      } catch {
        return false;
      }
    },
    { timeout: 30000, what: `${home.dir} to be removable` },
  );
}

function freshHome() {
  const dir = mkdtempSync(path.join(os.tmpdir(), "velmirano-bench-"));
  return {
    dir,
    env: {
      ...process.env,
      HOME: dir,
      XDG_DATA_HOME: `${dir}/data`,
      XDG_CONFIG_HOME: `${dir}/config`,
      XDG_CACHE_HOME: `${dir}/cache`,
    },
  };
}

// --- the desktop app ---------------------------------------------------------------------------

const CLOCK_TICKS = 100; // USER_HZ on Linux

// When a process started, in epoch milliseconds (to about 10 ms), from its start time in clock
// ticks since boot and the current uptime.
function startedAt(pid) {
  const now = Date.now();
  const uptime = Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]);
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const ticks = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19]);
  return now - (uptime * 1000 - (ticks * 1000) / CLOCK_TICKS);
}

function running(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function mainWindowPid() {
  const { stdout } = await promisify(execFile)("xdotool", [
    "search",
    "--onlyvisible",
    "--name",
    "^Velmirano$",
    "getwindowpid",
  ]);
  return Number(stdout.trim().split("\n")[0]);
}

// Each run gets a fresh home, so nothing of an earlier run (web storage, caches) helps it.
async function appFirstPaint() {
  const home = freshHome();
  const driver = await Driver.start({ env: home.env });
  const started = Date.now();
  const session = await Session.create(driver, app, ["--automation"]);
  let pid = 0;
  try {
    const handles = await waitFor(
      async () => (await session.handles()).length === 2 && session.handles(),
    );
    for (const handle of handles) {
      await session.switchTo(handle);
      if (new URL(await waitFor(() => session.url())).pathname !== "/task-window") break;
    }
    const painted = await waitFor(() =>
      session.execute(`const p = performance.getEntriesByName("first-contentful-paint")[0];
        return p ? performance.timeOrigin + p.startTime : null;`),
    );
    pid = await mainWindowPid();
    return { fromRequest: painted - started, fromExec: painted - startedAt(pid) };
  } finally {
    await session.delete().catch(() => {});
    // The next run starts only once this app has gone.
    if (pid) await waitFor(() => !running(pid), { timeout: 30000, what: "the app to exit" });
    await driver.stop();
    await removeHome(home);
  }
}

async function appMemory() {
  const home = freshHome();
  const child = spawn(app, [], { env: home.env, stdio: "ignore" });
  try {
    await sleep(IDLE_MS);
    return pssKiB(processTree(child.pid));
  } finally {
    child.kill("SIGTERM");
    await new Promise((resolve) => child.once("exit", resolve));
    await removeHome(home);
  }
}

// --- chromium --app on the same files, served on loopback ---------------------------------------

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};

// Reports the page's first contentful paint back to this process; only the benchmark's copy of
// index.html carries it.
const reporter = `<script>new PerformanceObserver((list) => { for (const e of list.getEntries())
  if (e.name === "first-contentful-paint") fetch("/__paint", { method: "POST",
  body: String(performance.timeOrigin + e.startTime) }); }).observe({ type: "paint", buffered: true });</script>`;

function serveUi() {
  let onPaint = () => {};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    if (url.pathname === "/__paint") {
      let body = "";
      req
        .on("data", (c) => (body += c))
        .on("end", () => {
          onPaint(Number(body));
          res.end();
        });
      return;
    }
    // The same order as the app: the exact file, else the page with ".html", else index.html.
    const wanted = path.join(dist, path.normalize(url.pathname));
    const file =
      [wanted, `${wanted}.html`].find(
        (f) => f.startsWith(dist + path.sep) && existsSync(f) && statSync(f).isFile(),
      ) ?? path.join(dist, "index.html");
    let body = readFileSync(file);
    if (file.endsWith("index.html")) body = body.toString().replace("<head>", `<head>${reporter}`);
    res.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
    res.end(body);
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () =>
      resolve({
        server,
        origin: `http://127.0.0.1:${server.address().port}`,
        nextPaint: () => new Promise((r) => (onPaint = r)),
      }),
    ),
  );
}

function chromium(home, url) {
  return spawn(
    "chromium",
    [
      "--no-sandbox",
      "--no-first-run",
      "--no-default-browser-check",
      "--password-store=basic",
      `--user-data-dir=${home.dir}/profile`,
      `--app=${url}`,
    ],
    { env: home.env, stdio: "ignore", detached: true },
  );
}

// Ends the browser and every process it started, and waits until all are gone.
async function stopTree(child) {
  const pids = processTree(child.pid);
  for (const pid of pids) {
    try {
      process.kill(pid, "SIGTERM");
    } catch {
      // already gone
    }
  }
  await waitFor(() => pids.every((pid) => !running(pid) || isZombie(pid)), {
    timeout: 30000,
    what: "chromium to exit",
  });
}

function isZombie(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2).startsWith("Z");
  } catch {
    return true;
  }
}

async function chromiumFirstPaint(ui) {
  const home = freshHome();
  const painted = ui.nextPaint();
  const started = Date.now();
  const child = chromium(home, `${ui.origin}/`);
  try {
    const exec = await waitFor(() => {
      try {
        return startedAt(child.pid);
      } catch {
        return null;
      }
    });
    const at = await painted;
    return { fromRequest: at - started, fromExec: at - exec };
  } finally {
    await stopTree(child);
    await removeHome(home);
  }
}

async function chromiumMemory(ui) {
  const home = freshHome();
  const first = ui.nextPaint();
  const child = chromium(home, `${ui.origin}/`);
  try {
    await first;
    // The second window opens in the running browser, like the app's focus window.
    const second = ui.nextPaint();
    const helper = spawn(
      "chromium",
      ["--no-sandbox", `--user-data-dir=${home.dir}/profile`, `--app=${ui.origin}/task-window`],
      { env: home.env, stdio: "ignore" },
    );
    const helperExited = new Promise((resolve) => helper.once("exit", resolve));
    await second;
    await helperExited;
    await sleep(IDLE_MS);
    return pssKiB(processTree(child.pid));
  } finally {
    await stopTree(child);
    await removeHome(home);
  }
}

// --- run ------------------------------------------------------------------------------------------

const ui = await serveUi();
try {
  const appStarts = [];
  const chromiumStarts = [];
  for (let i = 0; i < RUNS; i++) {
    appStarts.push(await appFirstPaint());
    chromiumStarts.push(await chromiumFirstPaint(ui));
  }
  const appPss = await appMemory();
  const chromiumPss = await chromiumMemory(ui);
  const mib = (kib) => (kib / 1024).toFixed(1);
  const line = (name, runs, key) =>
    console.log(
      `  ${name.padEnd(16)} ${median(runs.map((r) => r[key]))
        .toFixed(0)
        .padStart(5)}` + `   runs: ${runs.map((r) => r[key].toFixed(0)).join(" ")}`,
    );
  console.log(`cold start to first contentful paint, median of ${RUNS} (ms)`);
  console.log("from the process's start:");
  line("velmirano", appStarts, "fromExec");
  line("chromium --app", chromiumStarts, "fromExec");
  console.log("from the launch request (the app's includes starting a WebDriver session):");
  line("velmirano", appStarts, "fromRequest");
  line("chromium --app", chromiumStarts, "fromRequest");
  console.log(`PSS, both windows loaded, ${IDLE_MS / 1000} s idle (MiB, all processes):`);
  console.log(`  velmirano        ${mib(appPss)}`);
  console.log(`  chromium --app   ${mib(chromiumPss)}`);
} finally {
  ui.server.close();
}
