// The week grid in the desktop app: a card dragged two hours down with the real X pointer moves on
// the server, and its bottom edge dragged half an hour down lengthens it. The card is pressed below
// 09:00, where the hours it starts in end and the next ones are drawn over it. WebKitGTK runs the grid's pointer gestures from real input, so this is the proof
// that moving a card works in the app as in a browser. The app is the build's
// velmirano-e2e-session program, whose backend is a loopback port this test serves. The app runs
// in a zone where it is early morning now, and the card sits later that morning: today, so in the
// week shown, and never the task under way, whose title would come and go in the header.
import assert from "node:assert/strict";
import { beforeEach, it } from "node:test";
import { zoneAtHour } from "../support/midday-zone.mjs";
import { appSuite, callApi, shoot } from "./app-suite.mjs";
import { dragWithPointer } from "./pointer.mjs";
import { signUp } from "./sign-up.mjs";
import { waitFor } from "./webdriver.mjs";
import { windowNamed } from "./x11.mjs";

// A card's spoken name starts with its title and goes on with the day, the times and the category.
const card = (title) =>
  `//*[@data-card-id][starts-with(@aria-label, "${title}, ")]`;

let server;
let session;

const { zone, offset } = zoneAtHour(6);

/** Today at `hhmm` in the app's zone. */
function todayAt(hhmm) {
  const local = new Date(Date.now() + offset * 3_600_000);
  const [hours, minutes] = hhmm.split(":").map(Number);
  return new Date(
    Date.UTC(
      local.getUTCFullYear(),
      local.getUTCMonth(),
      local.getUTCDate(),
      hours - offset,
      minutes,
    ),
  ).toISOString();
}

const call = (token, method, path, body) =>
  callApi(server, token, method, path, body);

const suite = appSuite("week", { zone });
beforeEach(() => ({ server, session } = suite));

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
    startTime: todayAt("08:30"),
    endTime: todayAt("09:30"),
  });
  await session.reload();
  await session.click(`//button[@aria-label="Visualização em calendário"]`);
  await session.find(card("Revisar contrato"), "the task's card on the week");

  // Two hours down: 96 px at 48 px an hour, pressed at 09:10, 8 px below the card's centre.
  const windowId = await windowNamed("Velmirano");
  await dragWithPointer(
    session,
    windowId,
    card("Revisar contrato"),
    card("Revisar contrato"),
    {
      fromDy: 8,
      dy: 8 + 96,
    },
  );

  const moved = await waitFor(
    async () => {
      const tasks = await call(token, "GET", "/tasks/schedules");
      const found = tasks.find((candidate) => candidate.id === task.id);
      return (
        new Date(found.schedule.startDate).toISOString() !== todayAt("08:30") &&
        found
      );
    },
    { what: "the dragged card moved on the server" },
  );
  assert.equal(
    new Date(moved.schedule.startDate).toISOString(),
    todayAt("10:30"),
  );
  assert.equal(
    new Date(moved.schedule.endDate).toISOString(),
    todayAt("11:30"),
  );
  assert.equal(moved.estimate, 60);
  // The card drawn at 10:30: 504 px below the top of its day.
  await waitFor(
    () =>
      session.execute(
        `const node = document.evaluate(arguments[0], document, null,
           XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
         const day = node?.closest('[role="group"]');
         return Boolean(day) &&
           node.getBoundingClientRect().top - day.getBoundingClientRect().top === 504;`,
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
    todayAt("10:30"),
  );
  assert.equal(
    new Date(stretched.schedule.endDate).toISOString(),
    todayAt("12:00"),
  );
  assert.equal(stretched.estimate, 90);
  await shoot(session, "week-calendar-drag");
});
