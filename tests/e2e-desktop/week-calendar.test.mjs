// The week grid in the desktop app: a card dragged two hours down with the real X pointer moves on
// the server, and its bottom edge dragged half an hour down lengthens it. WebKitGTK runs the grid's pointer gestures from real input, so this is the proof
// that moving a card works in the app as in a browser. The app is the build's
// velmirano-e2e-session program, whose backend is a loopback port this test serves. The app runs
// in UTC and the card sits early today, which the current week always shows near its top.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { dragWithPointer } from "./pointer.mjs";
import { waitForAppGone } from "./processes.mjs";
import { signUp } from "./sign-up.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { pressIn, running, windowNamed, xdotool } from "./x11.mjs";

const programs = join(
  process.env.VELMIRANO_BUILD_DIR ?? "",
  "tests/e2e-desktop",
);
const app = join(programs, "velmirano-e2e-session");
const artifacts = fileURLToPath(
  new URL("../artifacts/e2e-desktop", import.meta.url),
);

const card = (title) => `//*[@data-card-id][@aria-label="${title}"]`;

let server;
let home;
let driver;
let session;

/** Today at `hhmm` in UTC, the app's zone here. */
function todayAt(hhmm) {
  const now = new Date();
  const [hours, minutes] = hhmm.split(":").map(Number);
  return new Date(
    Date.UTC(
      now.getUTCFullYear(),
      now.getUTCMonth(),
      now.getUTCDate(),
      hours,
      minutes,
    ),
  ).toISOString();
}

/** A request to the server as the signed-in user (`token`), answered as JSON. */
async function call(token, method, path, body) {
  const answer = await fetch(server.url + path, {
    method,
    headers: {
      Authorization: `Bearer ${token}`,
      ...(body ? { "Content-Type": "application/json" } : {}),
    },
    body: body ? JSON.stringify(body) : undefined,
  });
  assert.ok(answer.ok, `${method} ${path} answered ${answer.status}`);
  return answer.json();
}

before(async () => {
  const settings = JSON.parse(
    await readFile(join(programs, "e2e-settings.json"), "utf8"),
  );
  server = await startVelmiranoServer(process.env.VELMIRANO_SERVER_BIN, [], {
    port: Number(new URL(settings.api).port),
  });
  home = await mkdtemp(join(tmpdir(), "velmirano-e2e-week-"));
  await mkdir(join(home, "cache"));
  driver = await Driver.start({
    env: {
      ...process.env,
      TZ: "UTC",
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
    },
  });
  session = await Session.create(driver, app, ["--automation"]);
  await session.useMainWindow();
});

after(async () => {
  if (session) {
    const pid = Number(
      await xdotool("getwindowpid", await windowNamed("Velmirano")),
    );
    await pressIn("Velmirano", "ctrl+q");
    await waitFor(() => !running(pid), { what: "the app to end" });
    await session.delete().catch(() => {});
    await waitForAppGone(pid);
  }
  await driver?.stop();
  await server?.stop();
  // Web processes of the ended app may still be writing their caches for a moment.
  if (home) await rm(home, { recursive: true, force: true, maxRetries: 10 });
});

it("moves and stretches a card with the real pointer, and the server has its new slot", async () => {
  await signUp(session, "Rui", `rui-${process.pid}-${Date.now()}@example.com`);
  const auth = await session.invoke("get_auth_data");
  assert.equal(auth.ok, true, auth.error);
  const token = auth.value.token;

  const [task] = await call(token, "POST", "/tasks", {
    tasks: [
      {
        title: "Revisar contrato",
        group: "Trabalho",
        type: "standard",
        estimate: 60,
      },
    ],
  });
  await call(token, "POST", "/schedules", {
    taskId: task.id,
    startTime: todayAt("02:00"),
    endTime: todayAt("03:00"),
  });
  await session.reload();
  await session.click(`//button[@aria-label="Visualização em calendário"]`);
  await session.find(card("Revisar contrato"), "the task's card on the week");

  // Two hours down: 96 px at 48 px an hour.
  const windowId = await windowNamed("Velmirano");
  await dragWithPointer(
    session,
    windowId,
    card("Revisar contrato"),
    card("Revisar contrato"),
    {
      dy: 96,
    },
  );

  const moved = await waitFor(
    async () => {
      const tasks = await call(token, "GET", "/tasks/schedules");
      const found = tasks.find((candidate) => candidate.id === task.id);
      return (
        new Date(found.schedule.startDate).toISOString() !== todayAt("02:00") &&
        found
      );
    },
    { what: "the dragged card moved on the server" },
  );
  assert.equal(
    new Date(moved.schedule.startDate).toISOString(),
    todayAt("04:00"),
  );
  assert.equal(
    new Date(moved.schedule.endDate).toISOString(),
    todayAt("05:00"),
  );
  assert.equal(moved.estimate, 60);
  // The card drawn at 04:00: 192 px below the top of its day.
  await waitFor(
    () =>
      session.execute(
        `const node = document.evaluate(arguments[0], document, null,
           XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
         const day = node?.closest('[role="group"]');
         return Boolean(day) &&
           node.getBoundingClientRect().top - day.getBoundingClientRect().top === 192;`,
        card("Revisar contrato"),
      ),
    { what: "the card drawn at its new place" },
  );

  // Its bottom edge half an hour down: pressed 2 px above the edge of the 48 px card, 24 px lower.
  await dragWithPointer(
    session,
    windowId,
    card("Revisar contrato"),
    card("Revisar contrato"),
    { fromDy: 22, dy: 46 },
  );
  const stretched = await waitFor(
    async () => {
      const tasks = await call(token, "GET", "/tasks/schedules");
      const found = tasks.find((candidate) => candidate.id === task.id);
      return found.estimate !== 60 && found;
    },
    { what: "the stretched card's new length on the server" },
  );
  assert.equal(
    new Date(stretched.schedule.startDate).toISOString(),
    todayAt("04:00"),
  );
  assert.equal(
    new Date(stretched.schedule.endDate).toISOString(),
    todayAt("05:30"),
  );
  assert.equal(stretched.estimate, 90);
  await session.execute(
    "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));",
  );
  await mkdir(artifacts, { recursive: true });
  await writeFile(
    join(artifacts, "week-calendar-drag.png"),
    await session.screenshot(),
  );
});
