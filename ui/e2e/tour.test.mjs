// The guided tour of the web build, in Chromium against the real server and its offline assistant:
// a new user leaves the wizard, is walked through the planner and the focus window (a popup on
// "/task-window") to the end, and is left with no sample task; skipping it is remembered.
// The browser runs in a zone where it is early afternoon now, so "today" has room at any hour.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { middayZone, minutesFromNow } from "../../tests/support/midday-zone.mjs";
import {
  api,
  browserSuite,
  clickToClose,
  freshEmail,
  responseTo,
  screenshot,
  signInThroughPage,
} from "./harness.mjs";

const TOUR_TASKS = ["Preparar apresentação", "Revisar relatório", "Comprar presente Davino"];

let server;
let page;
let account;

const button = (name) => page.getByRole("button", { name, exact: true });
const bubble = (message) => page.getByRole("dialog", { name: message, exact: true });
const assistant = () => page.getByRole("region", { name: "Assistente" });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const flag = () =>
  page.evaluate((id) => localStorage.getItem(`calendar_tour_completed_v1:${id}`), account.id);
const serverTitles = async () =>
  (await api(server.url, "GET", "/tasks/schedules", { token: account.token }))
    .map((task) => task.title)
    .sort();

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

/**
 * A new account with a task of its own for tomorrow, signed in through the wizard's sign-in step
 * and taken through the day and pauses steps to the planner.
 */
async function newUserThroughWizard() {
  const email = freshEmail("lia");
  const password = "segredo1";
  await api(server.url, "POST", "/user", { body: { name: "Lia", email, password } });
  const session = await api(server.url, "POST", "/user/login", { body: { email, password } });
  account = { id: session.user.id, token: session.access_token };
  const [own] = await api(server.url, "POST", "/tasks", {
    token: account.token,
    body: {
      tasks: [
        {
          title: "Ligar para o banco",
          estimate: 30,
          group: "Pessoal",
          type: "standard",
          status: "ToDo",
        },
      ],
    },
  });
  await api(server.url, "POST", "/schedules", {
    token: account.token,
    body: {
      taskId: own.id,
      startTime: minutesFromNow(24 * 60),
      endTime: minutesFromNow(24 * 60 + 30),
    },
  });

  await signInThroughPage(page, server.url, { email, password });
  await page.getByRole("heading", { name: "Quando começa e termina seu dia?" }).waitFor();
  await button("Continuar").click();
  await page.getByRole("heading", { name: "Intervalos de pausa" }).waitFor();
  await button("Concluir").click();
  await panel().waitFor();
}

const suite = browserSuite({ timezoneId: middayZone() });
beforeEach(() => ({ server, page } = suite));

/** Whether `box` lies wholly inside the page's window. */
function inside(box, { width, height }) {
  return (
    box !== null &&
    box.x >= 0 &&
    box.y >= 0 &&
    box.x + box.width <= width + 0.5 &&
    box.y + box.height <= height + 0.5
  );
}

/**
 * The step's drawing once it shows: what it points at, its arrow and its bubble all lie inside
 * the window. Returns the mark of the element pointed at.
 */
async function expectStepOnScreen(step) {
  const overlay = page.locator(`[data-tour-overlay="${step}"]`);
  await overlay.waitFor({ state: "attached" });
  const mark = await overlay.getAttribute("data-tour-target");
  const viewport = page.viewportSize();
  const target = await page.locator(`[data-onboarding-id="${mark}"]`).first().boundingBox();
  assert.ok(inside(target, viewport), `${step}: its target ${mark} at ${JSON.stringify(target)}`);
  for (const part of await overlay.locator("[data-tour-arrow], [role=dialog]").all()) {
    const box = await part.boundingBox();
    assert.ok(inside(box, viewport), `${step}: a part of its drawing at ${JSON.stringify(box)}`);
  }
  return mark;
}

const SIZES = [
  { width: 1366, height: 768 },
  { width: 1024, height: 640 },
];

describe("the guided tour", () => {
  for (const size of SIZES) {
    const named = (name) => `tour-${size.width}x${size.height}-${name}`;
    it(`walks a new user through both windows at ${size.width} × ${size.height} and leaves no sample task behind`, async () => {
      await page.setViewportSize(size);
      await newUserThroughWizard();

      // Shown at once, on the closed menu's button.
      await bubble("Comece esvaziando a mente").waitFor();
      assert.equal(await button("Menu").getAttribute("aria-expanded"), "false");
      assert.equal(await expectStepOnScreen("agent-toggle"), "planner-menu");
      await screenshot(page, named("01-agent-toggle"));
      // With the menu open it points at the switch, beside the menu and clear of its entries.
      await button("Menu").click();
      await page.waitForFunction(
        () =>
          document.querySelector("[data-tour-target]")?.getAttribute("data-tour-target") ===
          "agent-toggle",
      );
      assert.equal(await expectStepOnScreen("agent-toggle"), "agent-toggle");
      const menu = await page.getByRole("menu", { name: "Menu" }).boundingBox();
      const over = await bubble("Comece esvaziando a mente").boundingBox();
      assert.ok(
        over.x + over.width <= menu.x,
        `the bubble ${JSON.stringify(over)} beside the menu ${JSON.stringify(menu)}`,
      );
      await screenshot(page, named("01b-agent-toggle-menu"));
      await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();

      await bubble("Escreva suas tarefas aqui").waitFor();
      await expectStepOnScreen("agent-input");
      await screenshot(page, named("02-agent-input"));
      const answered = answerTo("POST", /^\/agent\/conversations\/[^/]+\/messages$/);
      await page.mouse.click(size.width / 2, size.height / 2); // anywhere
      assert.equal((await answered).status(), 201);

      await bubble("Dê tamanho às suas tarefas").waitFor();
      await expectStepOnScreen("estimate-drafts");
      await screenshot(page, named("03-estimate-drafts"));
      await page.locator('[data-onboarding-id="task-estimate"]').first().click();
      const option45 = page.locator('[data-onboarding-id="estimate-option-45"]');
      await option45.waitFor();
      await expectStepOnScreen("estimate-45");
      await screenshot(page, named("04-estimate-45"));
      await option45.click();

      await bubble("Defina data e hora automaticamente").waitFor();
      await expectStepOnScreen("schedule-drafts");
      await screenshot(page, named("05-schedule-drafts"));
      await page.locator('[data-onboarding-id="schedule-drafts"]').click();
      const today = page.locator('[data-onboarding-id="schedule-option-today"]');
      await today.waitFor();
      await expectStepOnScreen("schedule-today");
      await screenshot(page, named("06-schedule-today"));
      await today.click();

      await bubble("Acompanhe suas tarefas pelo painel e calendário").waitFor();
      await expectStepOnScreen("tasks-overview");
      await screenshot(page, named("07-tasks-overview"));
      await panel().click({ position: { x: 40, y: 200 } });

      await bubble("Foque durante a execução").waitFor();
      await expectStepOnScreen("task-play");
      await screenshot(page, named("08-task-play"));
      const opened = page.waitForEvent("popup");
      await page.locator('[data-onboarding-id="task-play"]').first().click();
      const focus = await opened;
      await focus.waitForLoadState();
      await focus.setViewportSize({ width: 330, height: 360 });
      assert.equal(await flag(), "true");

      const focusBubble = (message) => focus.getByRole("dialog", { name: message, exact: true });
      await focusBubble("Mantenha o foco na tarefa atual, e conclua ao terminar").waitFor();
      await screenshot(focus, named("09-task-complete"));
      await focus.getByRole("button", { name: "Marcar como concluída" }).click();

      await focus.getByText("próxima").waitFor();
      await focusBubble("Sair do modo foco").waitFor();
      await screenshot(focus, named("10-next-task-close"));
      await clickToClose(focus, focus.getByRole("button", { name: "Fechar" }));

      await page.getByRole("status").filter({ hasText: "Onboarding inicial concluído" }).waitFor();
      await screenshot(page, named("11-done"));
      // A fresh conversation: the assistant shows no message of the tour's.
      await assistant().waitFor();
      assert.equal(await assistant().getByText("Preparar apresentação").count(), 0);
      assert.deepEqual(await serverTitles(), ["Ligar para o banco"]);
      for (const title of TOUR_TASKS) {
        await page.getByText(title, { exact: true }).waitFor({ state: "detached" });
      }

      await page.reload();
      await panel().or(button("Abrir painel de tarefas")).first().waitFor();
      await button("Menu").click();
      await page.getByRole("menuitem", { name: "Abrir painel do agente" }).waitFor();
      assert.equal(await page.locator("[data-tour-overlay]").count(), 0);
      assert.equal(await page.evaluate(() => document.body.dataset.tourStep ?? null), null);
    });
  }

  it("ends, without leaving its tasks behind, when the planner is reloaded mid-tour", async () => {
    await newUserThroughWizard();
    await button("Menu").click();
    await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();
    await bubble("Escreva suas tarefas aqui").waitFor();
    await page.mouse.click(640, 400);
    await bubble("Dê tamanho às suas tarefas").waitFor();
    await page.locator('[data-onboarding-id="schedule-drafts"]').click();
    await page.locator('[data-onboarding-id="schedule-option-today"]').click();
    await bubble("Acompanhe suas tarefas pelo painel e calendário").waitFor();
    assert.deepEqual(await serverTitles(), ["Ligar para o banco", ...TOUR_TASKS].sort());

    await page.reload();
    await panel().waitFor();
    await page.waitForFunction(
      (id) => localStorage.getItem(`calendar_tour_completed_v1:${id}`) === "true",
      account.id,
    );
    for (const title of TOUR_TASKS) {
      await page.getByText(title, { exact: true }).first().waitFor({ state: "detached" });
    }
    assert.deepEqual(await serverTitles(), ["Ligar para o banco"]);
    await button("Menu").click();
    await page.getByRole("menuitem", { name: "Abrir painel do agente" }).waitFor();
    assert.equal(await page.locator("[data-tour-overlay]").count(), 0);
  });

  it("remembers a skip on the first step until Iniciar tour", async () => {
    await newUserThroughWizard();
    await bubble("Comece esvaziando a mente").waitFor();
    await bubble("Comece esvaziando a mente").getByRole("button", { name: "Pular tour" }).click();
    await bubble("Comece esvaziando a mente").waitFor({ state: "detached" });
    assert.equal(await flag(), "true");

    await page.reload();
    await panel().waitFor();
    await button("Menu").click();
    await page.getByRole("menuitem", { name: "Abrir painel do agente" }).waitFor();
    assert.equal(await page.evaluate(() => document.body.dataset.tourStep ?? null), null);

    // Until the user asks for it again.
    const restart = page.getByRole("menuitem", { name: "Iniciar tour" });
    assert.equal(await restart.getAttribute("title"), "Refazer o tour guiado");
    await restart.click();
    assert.equal(await flag(), null);
    await bubble("Comece esvaziando a mente").waitFor();
  });

  it("is skipped from the keyboard: Escape asks, Enter confirms", async () => {
    await newUserThroughWizard();
    await bubble("Comece esvaziando a mente").waitFor();
    await page.keyboard.press("Escape");
    await page.getByRole("alertdialog", { name: "Pular o tour?" }).waitFor();
    assert.equal(await flag(), null);
    await page.keyboard.press("Enter");
    await bubble("Comece esvaziando a mente").waitFor({ state: "detached" });
    assert.equal(await flag(), "true");
  });
});
