// The guided tour in the desktop app, across its two real windows: a new user is walked from the
// planner's menu through the assistant's drafts, sizing and scheduling them for today, to the task
// started in the always-on-top focus window, completed there and left; the tasks the tour made are
// then deleted on the server. The app runs in a zone where it is early afternoon now, so "today"
// has room at any hour. The app is the build's velmirano-e2e-session program, whose backend is a
// loopback port this test serves.
import assert from "node:assert/strict";
import { beforeEach, it } from "node:test";
import { middayZone } from "../support/midday-zone.mjs";
import { appSuite, callApi, shoot as shootWindow } from "./app-suite.mjs";
import { signUp } from "./sign-up.mjs";
import { waitFor } from "./webdriver.mjs";

const zone = middayZone();
const TOUR_TASKS = [
  "Preparar apresentação",
  "Revisar relatório",
  "Comprar presente Davino",
];

const button = (name) =>
  `//button[@aria-label="${name}" or normalize-space()="${name}"]`;
const marked = (id) => `(//*[@data-onboarding-id="${id}"])[1]`;
const bubble = (message) => `//*[@role="dialog"][@aria-label="${message}"]`;

let server;
let session;
let windows;
let token;

async function inWindow(which, fn) {
  await session.switchTo(windows[which]);
  return fn();
}

async function serverTitles() {
  return (await callApi(server, token, "GET", "/tasks/schedules")).map(
    (task) => task.title,
  );
}

async function focusWindowOpen() {
  const answer = await inWindow("main", () =>
    session.invoke("is_task_window_open"),
  );
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

const shoot = (name) => shootWindow(session, name);

/**
 * The step's drawing once it shows, measured in the page: what it points at, its arrow and its
 * bubble all lie inside the window. Returns the mark of the element pointed at.
 */
async function expectStepOnScreen(step) {
  await session.find(`//*[@data-tour-overlay="${step}"]`);
  const drawn = await session.execute(
    `const overlay = document.querySelector('[data-tour-overlay="' + arguments[0] + '"]');
    const mark = overlay.getAttribute("data-tour-target");
    const parts = [document.querySelector('[data-onboarding-id="' + mark + '"]'),
      ...overlay.querySelectorAll("[data-tour-arrow], [role=dialog]")];
    const out = parts.filter((part) => {
      const box = part.getBoundingClientRect();
      return box.left < 0 || box.top < 0 || box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5;
    }).map((part) => part.outerHTML.slice(0, 80));
    return { mark, out, width: innerWidth, height: innerHeight };`,
    step,
  );
  assert.deepEqual(
    drawn.out,
    [],
    `${step} in ${drawn.width} × ${drawn.height}`,
  );
  return drawn.mark;
}

const suite = appSuite("tour", { zone });
beforeEach(() => ({ server, session, windows } = suite));

it("walks a new user through both windows and deletes the tour's tasks on the server", async () => {
  await signUp(session, "Téo", `teo-${process.pid}-${Date.now()}@example.com`, {
    tour: true,
  });
  token = (await session.invoke("get_auth_data")).value.token;

  // Shown at once, pointing at the closed menu's button.
  await session.find(bubble("Comece esvaziando a mente"));
  assert.equal(await expectStepOnScreen("agent-toggle"), "planner-menu");
  await shoot("tour-01-agent-toggle");
  await session.click(button("Menu"), "the planner's menu");
  await session.find(
    `//*[@data-tour-target="agent-toggle"]`,
    "the bubble on the switch",
  );
  await expectStepOnScreen("agent-toggle");
  await shoot("tour-01b-agent-toggle-menu");
  await session.click(marked("agent-toggle"), "Abrir painel do agente");

  await session.find(bubble("Escreva suas tarefas aqui"));
  await expectStepOnScreen("agent-input");
  // The default window is too narrow for the assistant beside the planner: it opens over it.
  assert.equal(
    await session.execute(
      `return getComputedStyle(document.querySelector('aside[aria-label="Painel do agente"]')).position`,
    ),
    "fixed",
  );
  await shoot("tour-02-agent-input");
  await session.click("//*[@data-tour-catch]", "anywhere");

  // The assistant drafts the tour's text by itself; the first estimate is pointed at.
  await session.find(bubble("Dê tamanho às suas tarefas"), "the drafts");
  await expectStepOnScreen("estimate-drafts");
  await shoot("tour-03-estimate-drafts");
  await session.click(marked("task-estimate"));
  await expectStepOnScreen("estimate-45");
  await shoot("tour-04-estimate-45");
  await session.click(marked("estimate-option-45"));

  await session.find(bubble("Defina data e hora automaticamente"));
  await expectStepOnScreen("schedule-drafts");
  await shoot("tour-05-schedule-drafts");
  await session.click(marked("schedule-drafts"));
  await expectStepOnScreen("schedule-today");
  await shoot("tour-06-schedule-today");
  await session.click(marked("schedule-option-today"));

  await session.find(
    bubble("Acompanhe suas tarefas pelo painel e calendário"),
    "the overview",
  );
  const made = await serverTitles();
  assert.ok(
    TOUR_TASKS.every((title) => made.includes(title)),
    `the tour's tasks on the server: ${made}`,
  );
  await expectStepOnScreen("tasks-overview");
  await shoot("tour-07-tasks-overview");
  await session.click(marked("task-list-panel"), "the task panel");

  await session.find(bubble("Foque durante a execução"));
  await expectStepOnScreen("task-play");
  await shoot("tour-08-task-play");
  await session.click(marked("task-play"), "a tour task's play button");
  await waitFor(focusWindowOpen, { what: "the focus window on screen" });

  await session.switchTo(windows.focus);
  await session.find(
    bubble("Mantenha o foco na tarefa atual, e conclua ao terminar"),
  );
  await shoot("tour-09-task-complete");
  await session.click(button("Marcar como concluída"));
  await session.find(`//*[normalize-space()="próxima"]`, "the next-task card");
  await session.find(bubble("Sair do modo foco"));
  await shoot("tour-10-next-task-close");
  await session.click(button("Fechar"));
  await waitFor(async () => (await focusWindowOpen()) === false, {
    what: "the window hidden",
  });

  await session.switchTo(windows.main);
  await session.find(
    `//*[@role="status"][contains(normalize-space(), "Onboarding inicial concluído")]`,
    "the closing toast",
  );
  await shoot("tour-11-done");
  await waitFor(
    async () =>
      !(await serverTitles()).some((title) => TOUR_TASKS.includes(title)),
    {
      what: "the tour's tasks deleted on the server",
    },
  );
  assert.equal(
    await session.execute(
      "return document.body.getAttribute('data-tour-step')",
    ),
    null,
  );
});
