// CPU time of the whole desktop app (host and every WebKit process) over a minute, signed in with
// the planner idle: first with the focus window hidden, then with it shown and counting down.
// The two alternate, so a load change on the machine touches both alike.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { startVelmiranoServer } from "../../tests/support/programs.mjs";
import {
  Driver,
  Session,
  waitFor,
} from "../../tests/e2e-desktop/webdriver.mjs";
import { xdotool } from "../../tests/e2e-desktop/x11.mjs";
import {
  activeTaskRecord,
  CLOCK_TICKS,
  processTree,
  statFields,
} from "./proc.mjs";

const SPAN_MS = Number(process.env.VELMIRANO_BENCH_SPAN_S ?? 60) * 1000;
const ROUNDS = Number(process.env.VELMIRANO_BENCH_ROUNDS ?? 2);
const SETTLE_MS = 10_000;
const build = process.env.VELMIRANO_BUILD_DIR;
const app = path.join(build, "tests/e2e-desktop/velmirano-e2e-session");
const settings = JSON.parse(
  readFileSync(path.join(build, "tests/e2e-desktop/e2e-settings.json"), "utf8"),
);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** User plus system CPU time of each process of the tree, in clock ticks. */
function cpuTicks(root) {
  const ticks = new Map();
  for (const pid of processTree(root)) {
    try {
      const fields = statFields(pid);
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  return ticks;
}

/** CPU seconds the app's processes spend over `SPAN_MS`. */
async function cpuOverSpan(root) {
  const before = cpuTicks(root);
  await sleep(SPAN_MS);
  const after = cpuTicks(root);
  let spent = 0;
  for (const [pid, ticks] of after) spent += ticks - (before.get(pid) ?? 0);
  return spent / CLOCK_TICKS;
}

async function signedInApp(server, home) {
  const email = `bench.${process.pid}.${Date.now()}@velmirano.test`;
  const password = "segredo1";
  const call = async (method, route, body, token) => {
    const answer = await fetch(server.url + route, {
      method,
      headers: {
        "Content-Type": "application/json",
        ...(token ? { Authorization: `Bearer ${token}` } : {}),
      },
      body: JSON.stringify(body),
    });
    if (!answer.ok)
      throw new Error(`${method} ${route} answered ${answer.status}`);
    return answer.json();
  };
  await call("POST", "/user", { name: "Bia", email, password });
  const auth = await call("POST", "/user/login", { email, password });
  await call(
    "POST",
    "/user/onboarding/complete",
    {
      dayStartTime: "08:00",
      dayEndTime: "22:00",
      routines: [],
      skipped: false,
    },
    auth.access_token,
  );

  const driver = await Driver.start({ env: home.env });
  const session = await Session.create(driver, app, ["--automation"]);
  const windows = await session.windowsByRole();
  await session.switchTo(windows.main);
  const stored = await session.invoke("store_auth_data", {
    token: auth.access_token,
    refreshToken: auth.refresh_token,
    user: auth.user,
  });
  if (!stored.ok) throw new Error(stored.error);
  await session.execute("location.reload()");
  await session.find(`//aside[@aria-label="Tarefas"]`, "the planner");
  const pid = Number(
    (
      await xdotool(
        "search",
        "--onlyvisible",
        "--name",
        "^Velmirano$",
        "getwindowpid",
      )
    ).split("\n")[0],
  );
  return { driver, session, windows, pid };
}

const home = (() => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "velmirano-bench-focus-"));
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
})();
const server = await startVelmiranoServer(
  process.env.VELMIRANO_SERVER_BIN,
  [],
  {
    port: Number(new URL(settings.api).port),
  },
);
const { driver, session, windows, pid } = await signedInApp(server, home);
try {
  const hidden = [];
  const counting = [];
  for (let round = 0; round < ROUNDS; round++) {
    await session.switchTo(windows.main);
    await session.invoke("close_task_window");
    await waitFor(
      async () => (await session.invoke("is_task_window_open")).value === false,
    );
    await sleep(SETTLE_MS);
    hidden.push(await cpuOverSpan(pid));

    // A task with 90 minutes to go, as the planner's start button hands it over.
    await session.execute(
      `localStorage.setItem("activeTaskData", arguments[0]);`,
      activeTaskRecord({
        id: "bench-task",
        title: "Escrever o relatório",
        minutes: 90,
      }),
    );
    const opened = await session.invoke("open_task_window", {
      taskData: {
        title: "Escrever o relatório",
        time_remaining: 90,
        progress: 0,
        event_type: "x",
      },
    });
    if (!opened.ok) throw new Error(opened.error);
    await session.switchTo(windows.focus);
    await session.find(`//*[@role="timer"]`, "the countdown");
    await sleep(SETTLE_MS);
    counting.push(await cpuOverSpan(pid));
  }
  const percent = (seconds) => ((seconds / (SPAN_MS / 1000)) * 100).toFixed(2);
  const line = (name, runs) =>
    console.log(
      `  ${name.padEnd(32)} ${runs.map((s) => `${s.toFixed(2)} s (${percent(s)} %)`).join("   ")}`,
    );
  console.log(
    `CPU time of the whole app over ${SPAN_MS / 1000} s, signed in, planner idle:`,
  );
  line("focus window hidden", hidden);
  line("focus window counting down", counting);
  const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
  console.log(
    `  the countdown adds ${(mean(counting) - mean(hidden)).toFixed(2)} s per ${SPAN_MS / 1000} s` +
      ` (${percent(mean(counting) - mean(hidden))} % of one core)`,
  );
} finally {
  await session.delete().catch(() => {});
  await driver.stop();
  await server.stop();
  await waitFor(
    () => {
      try {
        process.kill(pid, 0);
        return false;
      } catch {
        return true;
      }
    },
    { timeout: 30000, what: "the app to exit" },
  ).catch(() => {});
  rmSync(home.dir, { recursive: true, force: true });
}
