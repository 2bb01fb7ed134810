// The day-part list in the desktop app: a task dragged with the real X pointer to the top of its
// part lands, on the server, right before the first task there. WebKitGTK starts a native drag
// only from real input, so this is the proof that reordering works in the app as in a browser.
// The app is the build's velmirano-e2e-session program, whose backend is a loopback port this
// test serves. The app runs in UTC and the tasks sit on tomorrow, which the list shows whatever
// the hour.
import assert from "node:assert/strict";
import { beforeEach, it } from "node:test";
import { appSuite, callApi, shoot } from "./app-suite.mjs";
import { dragWithPointer } from "./pointer.mjs";
import { signUp } from "./sign-up.mjs";
import { waitFor } from "./webdriver.mjs";
import { windowNamed } from "./x11.mjs";

const LIST = `//*[@data-testid="day-list"]`;
// A row's spoken name starts with its title and goes on with the day, the times and the category.
const row = (title) => `${LIST}//li[starts-with(@aria-label, "${title}, ")]`;

let server;
let session;

/** Tomorrow at `hhmm` in UTC, the app's zone here. */
function tomorrowAt(hhmm) {
  const now = new Date();
  const [hours, minutes] = hhmm.split(":").map(Number);
  return new Date(
    Date.UTC(
      now.getUTCFullYear(),
      now.getUTCMonth(),
      now.getUTCDate() + 1,
      hours,
      minutes,
    ),
  ).toISOString();
}

const call = (token, method, path, body) =>
  callApi(server, token, method, path, body);

const suite = appSuite("day-list", { zone: "UTC" });
beforeEach(() => ({ server, session } = suite));

it("moves a task to the top of its part by a real pointer drag", async () => {
  await signUp(session, "Ana", `ana-${process.pid}-${Date.now()}@example.com`);
  const auth = await session.invoke("get_auth_data");
  assert.equal(auth.ok, true, auth.error);
  const token = auth.value.token;

  const plan = [
    ["Responder e-mails", "09:00", "09:30"],
    ["Reunião de pauta", "10:00", "10:30"],
    ["Escrever relatório", "11:00", "11:45"],
  ];
  const created = await call(token, "POST", "/tasks", {
    tasks: plan.map(([title]) => ({
      title,
      group: "Trabalho",
      type: "standard",
      estimate: 30,
    })),
  });
  const ids = created.map((task) => task.id);
  for (const [index, [, from, to]] of plan.entries()) {
    await call(token, "POST", "/schedules", {
      taskId: ids[index],
      startTime: tomorrowAt(from),
      endTime: tomorrowAt(to),
    });
  }
  await session.reload();
  await session.find(
    row("Escrever relatório"),
    "the last task of the morning in the list",
  );
  const first = await session.find(row("Responder e-mails"));
  const { height } = await session.call("GET", `/element/${first}/rect`);

  // Onto the upper part of the first row: the line goes above it.
  const windowId = await windowNamed("Velmirano");
  await dragWithPointer(
    session,
    windowId,
    row("Escrever relatório"),
    row("Responder e-mails"),
    {
      dy: -Math.floor(height / 4),
      nativeDrag: true,
    },
  );

  const moved = await waitFor(
    async () => {
      const tasks = await call(token, "GET", "/tasks/schedules");
      const task = tasks.find((candidate) => candidate.id === ids[2]);
      return (
        new Date(task.schedule.startDate).toISOString() !==
          tomorrowAt("11:00") && task
      );
    },
    { what: "the dragged task moved on the server" },
  );
  assert.equal(
    new Date(moved.schedule.startDate).toISOString(),
    tomorrowAt("08:15"),
  );
  assert.equal(
    new Date(moved.schedule.endDate).toISOString(),
    tomorrowAt("09:00"),
  );
  await session.find(
    `(${LIST}//section[@aria-label="Manhã"][.//li[starts-with(@aria-label, "Escrever relatório, ")]]//li)[1][starts-with(@aria-label, "Escrever relatório, ")]`,
    "the dragged task first in its part",
  );
  await shoot(session, "day-list-drag");
});
