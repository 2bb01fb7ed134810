// Every screen and state of the web build, in Chromium against the real server, checked twice:
// by axe-core against WCAG 2.2 A and AA (no serious or critical violation may remain), and for
// English words in what a person reads or hears (text, titles, labels, placeholders). The lesser
// axe findings of the whole walk are kept in tests/artifacts/e2e-web/accessibility.json.
// The browser runs in a zone where it is early afternoon now, so "today" has room at any hour.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { AxeBuilder } from "@axe-core/playwright";
import { middayZone, minutesFromNow } from "../../tests/support/midday-zone.mjs";
import { englishOnPage } from "./english-words.mjs";
import {
  api,
  browserSuite,
  freshEmail,
  onboardedUser,
  responseTo,
  settings,
  signInThroughPage,
  titled,
} from "./harness.mjs";

const WCAG = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
const BLOCKING = new Set(["serious", "critical"]);

let server;
let page;

/** Every axe violation and English word met, by the state it was met in. */
const findings = { axe: [], english: [] };

/** Checks the page as it is now and remembers what was found under `state`. */
async function check(state, target = page) {
  const { violations } = await new AxeBuilder({ page: target }).withTags(WCAG).analyze();
  for (const violation of violations) {
    findings.axe.push({
      state,
      rule: violation.id,
      impact: violation.impact,
      help: violation.help,
      nodes: violation.nodes.map((node) =>
        [node.target.join(" "), ...node.any.map((part) => part.message)].join(": "),
      ),
    });
  }
  for (const found of await englishOnPage(target)) findings.english.push({ state, ...found });
  return state;
}

/** Fails with the serious and critical violations and the English words met in `states`. */
function assertClean(states) {
  const visited = new Set(states);
  const blocking = findings.axe.filter((f) => visited.has(f.state) && BLOCKING.has(f.impact));
  assert.deepEqual(blocking, [], "serious or critical WCAG violations");
  const english = findings.english.filter((f) => visited.has(f.state));
  assert.deepEqual(english, [], "English words on the screen");
}

after(async () => {
  await mkdir(settings.artifacts, { recursive: true });
  const lesser = findings.axe.filter((f) => !BLOCKING.has(f.impact));
  await writeFile(
    join(settings.artifacts, "accessibility.json"),
    JSON.stringify(
      {
        lesser,
        blocking: findings.axe.filter((f) => BLOCKING.has(f.impact)),
        english: findings.english,
      },
      null,
      2,
    ),
  );
});

const button = (name) => page.getByRole("button", { name, exact: true });
const heading = (name) => page.getByRole("heading", { name, exact: true });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const menuButton = () => button("Menu");
const assistant = () => page.getByRole("region", { name: "Assistente" });

/** A signed-up, onboarded user with `tasks` on today's calendar, signed in on the planner. */
async function signedInWith(tasks = []) {
  const account = await onboardedUser(server.url, page, {
    name: "Caio",
    tasks: tasks.map(({ title, group = "Trabalho", from, to }) => ({
      title,
      estimate: to - from,
      group,
      type: "standard",
      schedule: { startTime: minutesFromNow(from), endTime: minutesFromNow(to) },
    })),
  });
  await signInThroughPage(page, server.url, account);
  await panel().waitFor();
  return account;
}

const TODAY = [
  { title: "Reunião de equipe", from: -90, to: -30 },
  { title: "Escrever o relatório", from: 30, to: 90 },
  { title: "Comprar pão", group: "Casa", from: 120, to: 135 },
];

const suite = browserSuite({ timezoneId: middayZone() });
beforeEach(() => ({ server, page } = suite));

describe("every screen, for everyone", () => {
  it("welcome, sign-in, sign-up and a refused password", async () => {
    const states = [];
    await page.goto(server.url + "/");
    await heading("Bem-vindo(a) ao Velmirano").waitFor();
    await page.waitForFunction(() => !document.querySelector("button[disabled]"));
    states.push(await check("welcome"));

    await button("Começar").click();
    await heading("Bem-vindo(a)").waitFor();
    states.push(await check("sign-in"));

    const email = freshEmail("rui");
    await api(server.url, "POST", "/user", {
      body: { name: "Rui", email, password: "segredo1" },
    });
    await page.getByRole("textbox", { name: "E-mail" }).fill(email);
    await page.getByLabel("Senha", { exact: true }).fill("errada");
    await button("Entrar").click();
    await page.getByRole("alert").waitFor();
    states.push(await check("sign-in, wrong password"));

    await button("Novo aqui? Criar conta").click();
    await heading("Crie sua conta").waitFor();
    states.push(await check("sign-up"));

    await page.goto(server.url + "/google-callback?error=invalid_state");
    await heading("Erro na Conexão").waitFor();
    states.push(await check("Google callback, error"));
    assertClean(states);
  });

  it("each wizard step and the guided tour", async () => {
    const states = [];
    const email = freshEmail("lia");
    await api(server.url, "POST", "/user", { body: { name: "Lia", email, password: "segredo1" } });
    await signInThroughPage(page, server.url, { email, password: "segredo1" });
    await heading("Quando começa e termina seu dia?").waitFor();
    states.push(await check("wizard, day"));

    await page.getByRole("group", { name: "Início do dia" }).getByRole("button").first().click();
    await page.getByRole("listbox", { name: "Horas" }).waitFor();
    states.push(await check("wizard, day, hour list open"));
    await page.keyboard.press("Escape");

    await button("Continuar").click();
    await heading("Intervalos de pausa").waitFor();
    states.push(await check("wizard, pauses"));

    await button("Concluir").click();
    await panel().waitFor();
    await menuButton().click();
    const first = page.getByRole("dialog", { name: "Comece esvaziando a mente", exact: true });
    await first.waitFor();
    states.push(await check("tour, first step"));

    await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();
    await page.getByRole("dialog", { name: "Escreva suas tarefas aqui", exact: true }).waitFor();
    states.push(await check("tour, the assistant's field"));
    assertClean(states);
  });

  it("the planner in list and grid views, with their menus, and settings", async () => {
    const states = [];
    await signedInWith(TODAY);
    const row = page.getByTestId("day-list").getByRole("listitem", { name: titled("Comprar pão") });
    await row.waitFor();
    states.push(await check("planner, list"));

    await menuButton().click();
    await page.getByRole("menu", { name: "Menu" }).waitFor();
    states.push(await check("planner, list, menu open"));
    await page.keyboard.press("Escape");
    await page.getByRole("menu", { name: "Menu" }).waitFor({ state: "detached" });

    await row.getByRole("button", { name: "Casa" }).click();
    await page.getByRole("dialog", { name: "Categorias" }).waitFor();
    states.push(await check("planner, list, category menu open"));
    await page.keyboard.press("Escape");

    await button("Visualização em calendário").click();
    const card = page.getByTestId("week-grid").getByRole("button", { name: titled("Comprar pão") });
    await card.waitFor();
    states.push(await check("planner, grid"));

    await card.click();
    await page.getByRole("dialog", { name: "Ações de Comprar pão" }).waitFor();
    states.push(await check("planner, grid, card menu open"));
    await page.keyboard.press("Escape");

    await menuButton().click();
    await page.getByRole("menuitem", { name: "Configurações", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Configurações" });
    await dialog.getByText("Janela do dia", { exact: true }).waitFor();
    states.push(await check("settings"));
    assertClean(states);
  });

  it("the assistant with drafts, and its error", async () => {
    const states = [];
    await signedInWith();
    await menuButton().click();
    await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();
    await assistant().waitFor();
    states.push(await check("assistant, empty"));

    const field = assistant().getByRole("textbox", { name: "Mensagem para o Nivo" });
    const answered = responseTo(page, "POST", /^\/agent\/conversations\/[^/]+\/messages$/);
    await field.fill("preciso comprar pão e revisar o relatório 1h amanhã");
    await field.press("Enter");
    assert.equal((await answered).status(), 201);
    await assistant().getByRole("list", { name: "Tarefas propostas" }).waitFor();
    states.push(await check("assistant, drafts"));

    // The message cannot reach the server.
    await page.route(/\/agent\/conversations\/[^/]+\/messages$/, (route) => route.abort());
    await field.fill("ligar pro dentista");
    await field.press("Enter");
    await assistant().getByRole("alert").filter({ hasText: "Erro ao enviar mensagem" }).waitFor();
    states.push(await check("assistant, message not sent"));
    assertClean(states);
  });

  it("the planner cut off from the server", async () => {
    await page.route(/\/tasks\/schedules(\?|$)/, (route) => route.abort());
    const account = await onboardedUser(server.url, page, { name: "Caio" });
    await signInThroughPage(page, server.url, account);
    await page.getByRole("status").filter({ hasText: "Sem conexão com o servidor" }).waitFor();
    assertClean([await check("planner, offline")]);
  });

  it("the focus window counting down", async () => {
    // Over, so the task panel lists it as overdue and offers to start it.
    await signedInWith([{ title: "Escrever o relatório", from: -40, to: -10 }]);
    const row = panel().getByRole("listitem", { name: "Escrever o relatório", exact: true });
    await row.hover();
    const opened = page.waitForEvent("popup");
    await row.getByRole("button", { name: "Iniciar tarefa" }).click();
    const focus = await opened;
    await focus.waitForLoadState();
    await focus.setViewportSize({ width: 330, height: 360 });
    await focus.getByRole("region", { name: "Tarefa ativa" }).waitFor();
    assertClean([await check("focus window", focus)]);
  });
});
