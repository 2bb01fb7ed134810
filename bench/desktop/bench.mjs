// Measures the desktop app and `chromium --app` on the real planner, one after the other: a user
// with 200 tasks across the current week on the real server, the planner's calendar view, and the
// focus window counting one of them down. Figures only; nothing here is an assertion.
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import {
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
} from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { startVelmiranoServer } from "../../tests/support/programs.mjs";
import {
  Driver,
  Session,
  waitFor,
} from "../../tests/e2e-desktop/webdriver.mjs";
import { pressIn } from "../../tests/e2e-desktop/x11.mjs";
import {
  activeTaskRecord,
  CLOCK_TICKS,
  processTree,
  statFields,
} from "./proc.mjs";

const { chromium: playwright } = createRequire(
  new URL("../../ui/package.json", import.meta.url),
)("playwright-core");

const RUNS = Number(process.env.VELMIRANO_BENCH_RUNS ?? 11);
const IDLE_MS = Number(process.env.VELMIRANO_BENCH_IDLE_S ?? 60) * 1000;
const TASKS = 200;
// VELMIRANO_BENCH_PROFILE=1 also prints where each program's memory lies, by mapping.
const PROFILE = Boolean(process.env.VELMIRANO_BENCH_PROFILE);
const build = process.env.VELMIRANO_BUILD_DIR;
const app = path.join(build, "tests/e2e-desktop/velmirano-e2e-session");
const webUi = process.env.VELMIRANO_WEB_UI;
const settings = JSON.parse(
  readFileSync(path.join(build, "tests/e2e-desktop/e2e-settings.json"), "utf8"),
);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Adds the PSS of each kind of mapping of `pid` to `into` (KiB by file or region name). */
function addMappings(into, pid) {
  let name = "";
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (head) {
      name = head[1] || "[anonymous]";
      continue;
    }
    const pss = /^Pss:\s+(\d+) kB/.exec(line);
    if (pss) into.set(name, (into.get(name) ?? 0) + Number(pss[1]));
  }
}

/**
 * How many processes outside the tree `root` run `program` (a path prefix): they share its
 * pages, so the tree's PSS for them shrinks while they run. Another program's tests running
 * beside the benchmark show here.
 */
function othersRunning(root, program) {
  const tree = new Set(processTree(root));
  let count = 0;
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry) || tree.has(Number(entry))) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`).startsWith(program)) count++;
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return count;
}

/** PSS of each process of the tree, by program name, in KiB. */
function pssByProgram(root) {
  const found = new Map();
  for (const pid of processTree(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const kib = Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
      // Chromium rewrites its command line into one string: the process type is read from it.
      const type = /--type=(\S+)/.exec(
        readFileSync(`/proc/${pid}/cmdline`, "utf8"),
      )?.[1];
      const name =
        readFileSync(`/proc/${pid}/comm`, "utf8").trim() +
        (type ? ` (${type})` : "");
      const entry = found.get(name) ?? {
        kib: 0,
        count: 0,
        mappings: new Map(),
      };
      found.set(name, {
        ...entry,
        kib: entry.kib + kib,
        count: entry.count + 1,
      });
      if (PROFILE) addMappings(entry.mappings, pid);
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

// When a process started, in epoch milliseconds (to about 10 ms), from its start time in clock
// ticks since boot and the current uptime.
function startedAt(pid) {
  const now = Date.now();
  const uptime = Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]);
  const ticks = Number(statFields(pid)[19]);
  return now - (uptime * 1000 - (ticks * 1000) / CLOCK_TICKS);
}

function running(pid) {
  try {
    return !statFields(pid)[0].startsWith("Z");
  } catch {
    return false;
  }
}

// Helpers of the programs (GPU, web processes) may still be writing their caches for a moment
// after the program itself has gone.
async function removeDir(dir) {
  await waitFor(
    () => {
      try {
        rmSync(dir, { recursive: true, force: true });
        return true;
      } catch {
        return false;
      }
    },
    { timeout: 30000, what: `${dir} to be removable` },
  );
}

/** A home of its own, a copy of `template` when given, so nothing of another run helps this one. */
function freshHome(template) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "velmirano-bench-"));
  if (template) cpSync(template, dir, { recursive: true });
  return {
    dir,
    env: {
      ...process.env,
      TZ: "UTC",
      HOME: dir,
      XDG_DATA_HOME: `${dir}/data`,
      XDG_CONFIG_HOME: `${dir}/config`,
      XDG_CACHE_HOME: `${dir}/cache`,
    },
  };
}

/** Leaves the home's cache folder there but empty, as on a machine whose caches were cleared. */
async function emptyCache(dir) {
  await removeDir(`${dir}/cache`);
  mkdirSync(`${dir}/cache`);
}

// Run in the page until it answers: the epoch time of the first frame that showed a task card
// in the viewport, watched from the first call on; null until then.
const TASK_SHOWN = `
  if (window.__taskShownAt === undefined) {
    window.__taskShownAt = null;
    const shown = () => [...document.querySelectorAll("[data-card-id]")].some((card) => {
      const box = card.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && box.bottom > 0 && box.top < innerHeight;
    });
    const look = () => {
      if (shown()) window.__taskShownAt = Date.now();
      else requestAnimationFrame(look);
    };
    look();
  }
  return window.__taskShownAt;`;

// --- the user and their week -------------------------------------------------------------------

async function call(server, method, route, body, token) {
  const answer = await fetch(server.url + route, {
    method,
    headers: {
      "Content-Type": "application/json",
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok)
    throw new Error(`${method} ${route} answered ${answer.status}`);
  return answer.json();
}

/** Task i's slot: this week (Sunday to Saturday, UTC), 08:00 to 20:00, 30 to 90 minutes. */
function slotOf(index) {
  const now = new Date();
  const sunday = Date.UTC(
    now.getUTCFullYear(),
    now.getUTCMonth(),
    now.getUTCDate() - now.getUTCDay(),
  );
  const start = 8 * 60 + Math.floor(((index * 53) % (12 * 60)) / 15) * 15;
  const minutes = 30 + (index % 3) * 30;
  const at = sunday + (index % 7) * 86_400_000 + start * 60_000;
  return {
    startTime: new Date(at).toISOString(),
    endTime: new Date(at + minutes * 60_000).toISOString(),
  };
}

async function plannerUser(server) {
  const email = `bench.${process.pid}.${Date.now()}@velmirano.test`;
  const password = "segredo1";
  await call(server, "POST", "/user", { name: "Bia", email, password });
  const auth = await call(server, "POST", "/user/login", { email, password });
  const token = auth.access_token;
  await call(
    server,
    "POST",
    "/user/onboarding/complete",
    {
      dayStartTime: "08:00",
      dayEndTime: "22:00",
      routines: [],
      skipped: false,
    },
    token,
  );
  const groups = ["Trabalho", "Estudo", "Saúde", "Casa", "Pessoal"];
  // In batches the server takes (at most 500 items in one list).
  const inBatches = async (route, key, items) => {
    const answers = [];
    for (let at = 0; at < items.length; at += 100)
      answers.push(
        ...(await call(
          server,
          "POST",
          route,
          { [key]: items.slice(at, at + 100) },
          token,
        )),
      );
    return answers;
  };
  const tasks = await inBatches(
    "/tasks",
    "tasks",
    Array.from({ length: TASKS }, (_, i) => ({
      title: `Tarefa ${i}`,
      group: groups[i % groups.length],
      type: "standard",
      estimate: 30,
    })),
  );
  await inBatches(
    "/schedules/batch",
    "schedules",
    tasks.map((task, i) => ({
      taskId: typeof task === "string" ? task : task.id,
      ...slotOf(i),
    })),
  );
  // A task with three hours to go.
  const activeTask = activeTaskRecord({
    id: typeof tasks[0] === "string" ? tasks[0] : tasks[0].id,
    title: "Tarefa 0",
    minutes: 180,
  });
  // The calendar view with the grid, the tour taken, and the task counting down.
  const storage = {
    calendar_view_mode: "grid",
    [`calendar_tour_completed_v1:${auth.user.id}`]: "true",
    activeTaskData: activeTask,
  };
  return { auth, storage };
}

const SET_STORAGE = `for (const [key, value] of Object.entries(arguments[0]))
  localStorage.setItem(key, value);`;

// --- the desktop app ---------------------------------------------------------------------------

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

/** A home where the app has signed the user in and kept their planner settings, caches dropped. */
async function appTemplate({ auth, storage }) {
  const home = freshHome();
  const driver = await Driver.start({ env: home.env });
  try {
    const session = await Session.create(driver, app, ["--automation"]);
    await session.useMainWindow();
    const stored = await session.invoke("store_auth_data", {
      token: auth.access_token,
      refreshToken: auth.refresh_token,
      user: auth.user,
    });
    if (!stored.ok) throw new Error(stored.error);
    await session.execute(SET_STORAGE, storage);
    await session.reload();
    await waitFor(() => session.execute(TASK_SHOWN), {
      timeout: 60000,
      what: "a task card",
    });
    const pid = await mainWindowPid();
    await pressIn("Velmirano", "ctrl+q");
    await waitFor(() => !running(pid), {
      timeout: 30000,
      what: "the app to exit",
    });
    await session.delete().catch(() => {});
  } finally {
    await driver.stop();
  }
  await emptyCache(home.dir);
  return home.dir;
}

/** The app started on a copy of `template`, its main window current. */
async function startApp(template) {
  const home = freshHome(template);
  const driver = await Driver.start({ env: home.env });
  const session = await Session.create(driver, app, ["--automation"]);
  const pid = await waitFor(mainWindowPid, { what: "the app's window" });
  const stop = async () => {
    await pressIn("Velmirano", "ctrl+q").catch(() => {});
    await waitFor(() => !running(pid), {
      timeout: 30000,
      what: "the app to exit",
    });
    await session.delete().catch(() => {});
    await driver.stop();
    await removeDir(home.dir);
  };
  try {
    const handles = await waitFor(
      async () => (await session.handles()).length === 2 && session.handles(),
    );
    for (const handle of handles) {
      await session.switchTo(handle);
      if (
        new URL(await waitFor(() => session.url())).pathname !== "/task-window"
      )
        break;
    }
    return { session, pid, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

async function appStart(template) {
  const { session, pid, stop } = await startApp(template);
  try {
    const shown = await waitFor(() => session.execute(TASK_SHOWN), {
      timeout: 60000,
      what: "a task card",
    });
    return shown - startedAt(pid);
  } finally {
    await stop();
  }
}

async function appMemory(template) {
  const { session, pid, stop } = await startApp(template);
  try {
    await waitFor(() => session.execute(TASK_SHOWN), {
      timeout: 60000,
      what: "a task card",
    });
    const opened = await session.invoke("open_task_window", {
      taskData: {
        title: "Tarefa 0",
        time_remaining: 180,
        progress: 0,
        event_type: "Trabalho",
      },
    });
    if (!opened.ok) throw new Error(opened.error);
    const windows = await session.windowsByRole();
    await session.switchTo(windows.focus);
    await session.find(`//*[@role="timer"]`, "the countdown");
    await sleep(IDLE_MS);
    return {
      byProgram: pssByProgram(pid),
      others: othersRunning(pid, "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/"),
    };
  } finally {
    await stop();
  }
}

// --- chromium --app on the web build our server serves ------------------------------------------

/** `chromium --app` on `url` with the profile in `home`, reachable over the DevTools protocol. */
function launchChromium(home, url, extra = []) {
  return spawn(
    "chromium",
    [
      "--no-sandbox",
      "--no-first-run",
      "--no-default-browser-check",
      "--password-store=basic",
      `--user-data-dir=${home.dir}/profile`,
      ...extra,
      `--app=${url}`,
    ],
    { env: home.env, stdio: "ignore", detached: true },
  );
}

/** The browser started with `--remote-debugging-port=0`, once it says where it listens. */
async function devtools(home) {
  const file = `${home.dir}/profile/DevToolsActivePort`;
  const port = await waitFor(
    () => existsSync(file) && readFileSync(file, "utf8").split("\n")[0],
    {
      what: "the DevTools port",
    },
  );
  return playwright.connectOverCDP(`http://127.0.0.1:${port}`);
}

/** The open page whose path is `pathname`, once there is one. */
function pageAt(browser, pathname) {
  return waitFor(() =>
    browser
      .contexts()
      .flatMap((c) => c.pages())
      .find((p) => new URL(p.url()).pathname === pathname),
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
  await waitFor(() => pids.every((pid) => !running(pid)), {
    timeout: 30000,
    what: "chromium to exit",
  });
}

/** A profile where the web build has signed the user in and kept their settings, caches dropped. */
async function chromiumTemplate(server, { auth, storage }) {
  const home = freshHome();
  const child = launchChromium(home, `${server.url}/`, [
    "--remote-debugging-port=0",
  ]);
  try {
    const browser = await devtools(home);
    const page = await pageAt(browser, "/");
    await page.evaluate(
      (items) => {
        for (const [key, value] of Object.entries(items))
          localStorage.setItem(key, value);
      },
      {
        ...storage,
        auth_data: JSON.stringify({
          token: auth.access_token,
          refresh_token: auth.refresh_token,
          user: auth.user,
        }),
      },
    );
    await page.reload();
    await waitFor(() => page.evaluate(`(() => {${TASK_SHOWN}})()`), {
      timeout: 60000,
      what: "a task card",
    });
    // Closed from inside, so the profile's storage is written out.
    await (
      await browser.newBrowserCDPSession()
    )
      .send("Browser.close")
      .catch(() => {});
    await waitFor(() => !running(child.pid), {
      timeout: 30000,
      what: "chromium to exit",
    });
  } finally {
    await stopTree(child).catch(() => {});
  }
  const profile = `${home.dir}/profile`;
  for (const cache of [
    "Default/Cache",
    "Default/Code Cache",
    "Default/GPUCache",
    "GrShaderCache",
    "GraphiteDawnCache",
    "ShaderCache",
    "DevToolsActivePort",
  ])
    rmSync(`${profile}/${cache}`, { recursive: true, force: true });
  await emptyCache(home.dir);
  return home.dir;
}

async function chromiumStart(server, template) {
  const home = freshHome(template);
  const child = launchChromium(home, `${server.url}/`, [
    "--remote-debugging-port=0",
  ]);
  try {
    const browser = await devtools(home);
    const page = await pageAt(browser, "/");
    const shown = await waitFor(
      () => page.evaluate(`(() => {${TASK_SHOWN}})()`),
      {
        timeout: 60000,
        what: "a task card",
      },
    );
    return shown - startedAt(child.pid);
  } finally {
    await stopTree(child);
    await removeDir(home.dir);
  }
}

async function chromiumMemory(server, template) {
  const home = freshHome(template);
  const child = launchChromium(home, `${server.url}/`, [
    "--remote-debugging-port=0",
  ]);
  try {
    const browser = await devtools(home);
    const planner = await pageAt(browser, "/");
    await waitFor(() => planner.evaluate(`(() => {${TASK_SHOWN}})()`), {
      timeout: 60000,
      what: "a task card",
    });
    // The second window opens in the running browser, like the app's focus window.
    const helper = launchChromium(home, `${server.url}/task-window`);
    await new Promise((resolve) => helper.once("exit", resolve));
    const focus = await pageAt(browser, "/task-window");
    await focus.getByRole("timer").waitFor({ timeout: 60000 });
    await sleep(IDLE_MS);
    return {
      byProgram: pssByProgram(child.pid),
      others: othersRunning(child.pid, "/usr/lib/chromium/"),
    };
  } finally {
    await stopTree(child);
    await removeDir(home.dir);
  }
}

// --- run ------------------------------------------------------------------------------------------

const server = await startVelmiranoServer(
  process.env.VELMIRANO_SERVER_BIN,
  ["--ui-dir", webUi],
  {
    port: Number(new URL(settings.api).port),
  },
);
const templates = [];
try {
  const user = await plannerUser(server);
  const appHome = await appTemplate(user);
  templates.push(appHome);
  const chromiumHome = await chromiumTemplate(server, user);
  templates.push(chromiumHome);

  const appStarts = [];
  const chromiumStarts = [];
  for (let i = 0; i < RUNS; i++) {
    appStarts.push(await appStart(appHome));
    chromiumStarts.push(await chromiumStart(server, chromiumHome));
  }
  const appPss = await appMemory(appHome);
  const chromiumPss = await chromiumMemory(server, chromiumHome);

  const mib = (kib) => (kib / 1024).toFixed(1);
  const total = (byProgram) =>
    [...byProgram.values()].reduce((sum, p) => sum + p.kib, 0);
  const startLine = (name, runs) =>
    console.log(
      `  ${name.padEnd(16)} ${median(runs).toFixed(0).padStart(5)}   runs: ${runs.map((r) => r.toFixed(0)).join(" ")}`,
    );
  // VELMIRANO_BENCH_RUNS=0 measures the memory alone.
  if (RUNS > 0) {
    console.log(
      `cold start to a task card on the planner page, from the process's start, median of ${RUNS} (ms):`,
    );
    startLine("velmirano", appStarts);
    startLine("chromium --app", chromiumStarts);
    console.log(
      `  ratio ${(median(appStarts) / median(chromiumStarts)).toFixed(2)}`,
    );
  }
  console.log(
    `PSS, planner and focus window showing, ${IDLE_MS / 1000} s idle (MiB, all processes):`,
  );
  for (const [name, { byProgram, others }] of [
    ["velmirano", appPss],
    ["chromium --app", chromiumPss],
  ]) {
    console.log(
      `  ${name.padEnd(16)} ${mib(total(byProgram))}` +
        (others
          ? `   (${others} processes of the same program outside it)`
          : ""),
    );
    for (const [program, { kib, count, mappings }] of [...byProgram].sort(
      (a, b) => b[1].kib - a[1].kib,
    )) {
      console.log(
        `    ${mib(kib).padStart(6)}  ${program}${count > 1 ? ` ×${count}` : ""}`,
      );
      for (const [mapping, size] of [...mappings]
        .sort((a, b) => b[1] - a[1])
        .slice(0, 12))
        console.log(`      ${mib(size).padStart(6)}  ${mapping}`);
    }
  }
  console.log(
    `  ratio ${(total(appPss.byProgram) / total(chromiumPss.byProgram)).toFixed(2)}`,
  );
} finally {
  await server.stop();
  for (const dir of templates) await removeDir(dir);
}
