// The focus window in the desktop app: a task started from the task panel of the main window
// counts down in the always-on-top window, is marked done there — the server has it completed and
// the main window learns it without a reload — and the next task of the day is offered, started
// and the window closed. The app runs in a zone where it is early afternoon now, so "today" has
// room before and after the present at any hour. The app is the build's velmirano-e2e-session
// program, whose backend is a loopback port this test serves.
import assert from "node:assert/strict";
import { beforeEach, it } from "node:test";
import { middayZone, minutesFromNow } from "../support/midday-zone.mjs";
import { appSuite, callApi, shoot as shootWindow } from "./app-suite.mjs";
import { signUp } from "./sign-up.mjs";
import { hoverWithPointer } from "./pointer.mjs";
import { waitFor } from "./webdriver.mjs";
import { windowNamed } from "./x11.mjs";

const zone = middayZone();

const PANEL = `//aside[@aria-label="Tarefas"]`;
const row = (title) => `${PANEL}//li[@aria-label="${title}"]`;
const button = (name) =>
  `//button[@aria-label="${name}" or normalize-space()="${name}"]`;
const titled = (title) => `//*[@title="${title}"]`;
const TIMER = `//*[@role="timer"]`;

let server;
let session;
let windows;
let token;

async function inWindow(which, fn) {
  await session.switchTo(windows[which]);
  return fn();
}

const api = (method, path, body) => callApi(server, token, method, path, body);

const serverTask = async (title) =>
  (await api("GET", "/tasks/schedules")).find((task) => task.title === title);

async function focusWindowOpen() {
  const answer = await inWindow("main", () =>
    session.invoke("is_task_window_open"),
  );
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

const textOf = (xpath) =>
  session.execute(
    `return document.evaluate(arguments[0], document, null,
       XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.textContent ?? null;`,
    xpath,
  );

const shoot = (name) => shootWindow(session, name);

const suite = appSuite("focus", { zone });
beforeEach(() => ({ server, session, windows } = suite));

it("counts down a task started in the panel, completes it and starts the next one", async () => {
  assert.equal(
    await session.execute(
      "return Intl.DateTimeFormat().resolvedOptions().timeZone",
    ),
    zone,
    "the app runs in the zone the test chose",
  );
  await signUp(
    session,
    "Nina",
    `nina-${process.pid}-${Date.now()}@example.com`,
  );
  token = (await session.invoke("get_auth_data")).value.token;

  // The first slot is over (the panel lists it as overdue); the second starts a few minutes on.
  const tasks = [
    { title: "Escrever o relatório", estimate: 25, from: -40, to: -10 },
    { title: "Revisar a proposta", estimate: 30, from: 10, to: 40 },
  ];
  const created = await api("POST", "/tasks", {
    tasks: tasks.map(({ title, estimate }) => ({
      title,
      estimate,
      group: "Trabalho",
      type: "standard",
      status: "ToDo",
    })),
  });
  for (const [index, { from, to }] of tasks.entries()) {
    await api("POST", "/schedules", {
      taskId: created[index].id,
      startTime: minutesFromNow(from),
      endTime: minutesFromNow(to),
    });
  }
  await session.reload();
  await session.find(
    row("Escrever o relatório"),
    "the overdue task in the panel",
  );
  await session.execute("window.__sameDocument = true");

  // A row shows its buttons while the pointer is over it.
  await hoverWithPointer(
    session,
    await windowNamed("Velmirano"),
    row("Escrever o relatório"),
  );
  await session.click(
    `${row("Escrever o relatório")}${button("Iniciar tarefa")}`,
  );
  await waitFor(focusWindowOpen, { what: "the focus window on screen" });

  await session.switchTo(windows.focus);
  await session.find(
    titled("Escrever o relatório"),
    "the task's title in the focus window",
  );
  // Outside its slot the task counts its estimate.
  assert.match(await waitFor(() => textOf(TIMER)), /^00:2[45]$/);
  await shoot("focus-countdown");

  await session.click(button("Marcar como concluída"));
  await waitFor(
    async () =>
      (await serverTask("Escrever o relatório")).status === "Completed",
    {
      what: "the task completed on the server",
    },
  );

  await session.find(`//*[normalize-space()="próxima"]`, "the next-task card");
  await session.find(titled("Revisar a proposta"), "the next task's title");
  assert.match(
    await textOf(`//*[starts-with(normalize-space(), "começa ")]`),
    /^começa em \d+ min$/,
  );
  await shoot("focus-next");

  // The main window has heard of it: its tasks were fetched again and the task left the overdue
  // list, on the same page.
  await inWindow("main", async () => {
    await session.find(
      `//main//li[@data-item-id][starts-with(@aria-label, "Escrever o relatório, ")]${button("Desmarcar como concluída")}`,
      "the task done in the day's list",
    );
    await waitFor(
      async () => (await textOf(row("Escrever o relatório"))) === null,
      {
        what: "the completed task to leave the panel's overdue list",
      },
    );
  });
  assert.equal(
    await session.execute("return window.__sameDocument === true"),
    true,
    "no reload",
  );

  await session.switchTo(windows.focus);
  await session.click(button("Iniciar"));
  await session.find(
    titled("Revisar a proposta"),
    "the next task counting down",
  );
  await waitFor(async () => (await textOf(TIMER)) === "00:30", {
    what: "its 30 minutes",
  });
  // The window follows the card's height.
  const card = await session.execute(
    `return Math.ceil(document.querySelector('[aria-label="Tarefa ativa"]').getBoundingClientRect().height)`,
  );
  const rect = await waitFor(
    async () => {
      const r = await session.rect();
      return Math.abs(r.height - card) < 2 && r;
    },
    { what: `the focus window ${card} px tall` },
  );
  assert.equal(rect.width, 330);
  await shoot("focus-next-countdown");

  await session.click(button("Fechar"));
  await waitFor(async () => (await focusWindowOpen()) === false, {
    what: "the window hidden",
  });
  assert.equal(
    await inWindow("focus", () =>
      session.execute("return document.visibilityState"),
    ),
    "hidden",
  );
});
