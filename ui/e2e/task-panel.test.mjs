// The task panel of the planner page, in Chromium against the real server: quick add, rename,
// duration, scheduling by menu, drags between groups and into the Backlog, the remembered
// collapse state, a refused category rename, an edit of a task changed on another device, and a
// failed add with the server gone.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import {
  api,
  browserSuite,
  onboardedUser,
  responseTo,
  screenshot,
  signInThroughPage,
} from "./harness.mjs";

const ZONE = "America/Sao_Paulo"; // the browser's zone (harness)

let server;
let page;
let account;

const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const row = (title) => panel().getByRole("listitem", { name: title, exact: true });
const group = (name) => panel().getByRole("region", { name: `Grupo ${name}`, exact: true });

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

const serverTasks = () => api(server.url, "GET", "/tasks/schedules", { token: account.token });
const serverTask = async (title) => (await serverTasks()).find((task) => task.title === title);

/** A signed-up, onboarded user (day 08:00–22:00) with the given tasks, signed in on the planner. */
async function signedInWith(tasks = []) {
  account = await onboardedUser(server.url, page, { name: "Bia", tasks });
  await signInThroughPage(page, server.url, account);
  await panel().waitFor();
  return account.created;
}

/** Tomorrow at `hour`:00 in the browser's zone, as a UTC instant (São Paulo keeps UTC−3). */
function tomorrowAt(hour) {
  const [y, m, d] = new Intl.DateTimeFormat("en-CA", { timeZone: ZONE })
    .format(new Date())
    .split("-")
    .map(Number);
  return new Date(Date.UTC(y, m - 1, d + 1, hour + 3)).toISOString();
}

const suite = browserSuite();
beforeEach(() => ({ server, page } = suite));

describe("the task panel", () => {
  it("quick-adds two tasks with Enter twice, the row staying open and empty", async () => {
    await signedInWith();
    await screenshot(page, "panel-01-empty");
    await panel().getByRole("button", { name: "Nova tarefa" }).click();
    const field = panel().getByRole("textbox", { name: "Nome da nova tarefa" });
    for (const title of ["Comprar pão", "Ligar para o banco"]) {
      const created = answerTo("POST", /^\/tasks$/);
      await field.fill(title);
      await field.press("Enter");
      assert.equal((await created).status(), 201);
    }
    assert.equal(await field.inputValue(), "");
    assert.ok(await field.isVisible());
    const titles = (await serverTasks()).map((task) => task.title).sort();
    assert.deepEqual(titles, ["Comprar pão", "Ligar para o banco"]);
    await row("Ligar para o banco").waitFor();
    await screenshot(page, "panel-02-quick-add");
  });

  it("renames a task and sets a duration of 1h 30m", async () => {
    await signedInWith([{ title: "Relatório", group: "Trabalho", type: "standard", estimate: 30 }]);
    await row("Relatório").getByText("Relatório", { exact: true }).click();
    const renamed = answerTo("PUT", /^\/tasks\//);
    const editor = panel().getByRole("textbox", { name: "Nome da tarefa" });
    await editor.fill("Relatório mensal");
    await editor.press("Enter");
    assert.equal((await renamed).status(), 200);
    assert.ok(await serverTask("Relatório mensal"));

    await row("Relatório mensal").getByRole("button", { name: "30min" }).click();
    const sized = answerTo("PUT", /^\/tasks\//);
    await page.getByRole("menuitemradio", { name: "1h 30m" }).click();
    assert.equal((await sized).status(), 200);
    await row("Relatório mensal").getByRole("button", { name: "90min" }).waitFor();
    const task = await serverTask("Relatório mensal");
    assert.equal(task.estimate, 90);
    assert.equal(task.type, "standard");
  });

  it("tells the person a task changed on another device instead of overwriting it", async () => {
    const [task] = await signedInWith([
      { title: "Relatório", group: "Trabalho", type: "standard", estimate: 30 },
    ]);
    await row("Relatório").waitFor();
    // Another device renames the task after this page read it.
    await api(server.url, "PUT", `/tasks/${task.id}`, {
      token: account.token,
      body: { title: "Relatório anual" },
    });

    await row("Relatório").getByText("Relatório", { exact: true }).click();
    const refused = answerTo("PUT", /^\/tasks\//);
    const editor = panel().getByRole("textbox", { name: "Nome da tarefa" });
    await editor.fill("Relatório mensal");
    await editor.press("Enter");
    assert.equal((await refused).status(), 412);

    await page.getByText("Esta tarefa mudou em outro dispositivo").waitFor();
    await row("Relatório anual").waitFor();
    await screenshot(page, "panel-changed-elsewhere");
    assert.equal((await serverTask("Relatório anual"))?.id, task.id);
    assert.equal(await serverTask("Relatório mensal"), undefined);
  });

  it("schedules a 45-minute task with Amanhã at the start of tomorrow's free time", async () => {
    await signedInWith([{ title: "Dentista", group: "Saúde", type: "standard", estimate: 45 }]);
    await row("Dentista").hover();
    await row("Dentista").getByRole("button", { name: "Agendar no calendário" }).click();
    await screenshot(page, "panel-03-schedule-menu");
    const scheduled = answerTo("POST", /^\/schedules$/);
    await page.getByRole("menuitem", { name: /^Amanhã, / }).click();
    assert.equal((await scheduled).status(), 201);
    await row("Dentista").waitFor({ state: "detached" });
    const { schedule } = await serverTask("Dentista");
    assert.equal(new Date(schedule.startDate).toISOString(), tomorrowAt(8));
    assert.equal(
      new Date(schedule.endDate).toISOString(),
      tomorrowAt(8).replace("T11:00", "T11:45"),
    );
  });

  it("shows a row's hidden buttons to the keyboard as it reaches the row", async () => {
    await signedInWith([{ title: "Dentista", group: "Saúde", type: "standard", estimate: 45 }]);
    await page.mouse.move(0, 0);
    const dentista = row("Dentista");
    await dentista.waitFor();
    assert.equal(await dentista.getByRole("button", { name: "Iniciar tarefa" }).isVisible(), false);

    await dentista.getByTitle("Clique para editar duração").focus();
    const reached = [];
    for (let step = 0; step < 5; step++) {
      await page.keyboard.press("Tab");
      reached.push(await page.evaluate(() => document.activeElement.getAttribute("aria-label")));
    }
    assert.deepEqual(reached, [
      "Agendar no calendário",
      "Alterar categoria",
      "Repetir",
      "Iniciar tarefa",
      "Deletar tarefa",
    ]);
    assert.ok(await dentista.getByRole("button", { name: "Iniciar tarefa" }).isVisible());

    // Back to "Agendar no calendário".
    for (let step = 0; step < 4; step++) await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    await page.getByRole("menuitem", { name: /^Amanhã, / }).waitFor();
  });

  it("moves a task onto another category's group by dragging it", async () => {
    await signedInWith([
      { title: "Planilha", group: "Trabalho", type: "standard", estimate: 30 },
      { title: "Lavar roupa", group: "Casa", type: "quick", estimate: 5 },
    ]);
    const moved = answerTo("PUT", /^\/tasks\//);
    await row("Planilha").dragTo(group("Casa"));
    assert.equal((await moved).status(), 200);
    await group("Casa").getByRole("listitem", { name: "Planilha" }).waitFor();
    const task = await serverTask("Planilha");
    const house = await serverTask("Lavar roupa");
    assert.equal(task.group, "Casa");
    assert.equal(task.categoryId, house.categoryId);
  });

  it("takes an overdue task off the calendar when it is dragged into the Backlog", async () => {
    const yesterday = (minutes) => new Date(Date.now() - 24 * 3_600_000 + minutes * 60_000);
    await signedInWith([
      {
        title: "Enviar proposta",
        group: "Trabalho",
        type: "standard",
        estimate: 30,
        schedule: { startTime: yesterday(0).toISOString(), endTime: yesterday(30).toISOString() },
      },
    ]);
    await panel()
      .getByRole("button", { name: /^Atrasadas/ })
      .waitFor();
    await screenshot(page, "panel-04-overdue");
    const removed = answerTo("DELETE", /^\/schedules\//);
    await row("Enviar proposta").dragTo(panel().getByTestId("backlog-body"));
    assert.ok((await removed).ok());
    await panel()
      .getByRole("button", { name: /^Atrasadas/ })
      .waitFor({ state: "detached" });
    assert.equal((await serverTask("Enviar proposta")).schedule, null);
  });

  it("keeps the Backlog collapsed after a reload", async () => {
    await signedInWith([{ title: "Ler", group: "Pessoal", type: "quick", estimate: 5 }]);
    const backlog = panel().getByRole("button", { name: /^Backlog/ });
    await backlog.click();
    assert.equal(await backlog.getAttribute("aria-expanded"), "false");
    await row("Ler").waitFor({ state: "detached" });
    await page.reload();
    // Counted, the task is loaded: drawn by now, had the section opened again.
    await panel()
      .getByRole("button", { name: /^Backlog\s*1$/ })
      .waitFor();
    assert.equal(
      await panel()
        .getByRole("button", { name: /^Backlog/ })
        .getAttribute("aria-expanded"),
      "false",
    );
    assert.equal(await row("Ler").count(), 0);
  });

  it("refuses a category name already taken and restores every task's group", async () => {
    await signedInWith([
      { title: "Planilha", group: "Trabalho", type: "standard", estimate: 30 },
      { title: "Reunião", group: "Trabalho", type: "quick", estimate: 5 },
      { title: "Lavar roupa", group: "Casa", type: "quick", estimate: 5 },
    ]);
    await group("Trabalho").getByTitle("Clique para renomear a categoria").click();
    const field = group("Trabalho").getByRole("textbox", { name: "Nome da categoria" });
    await field.fill("Casa");
    const refused = answerTo("PATCH", /^\/categories\//);
    await field.press("Enter");
    assert.equal((await refused).status(), 409);
    const error = panel().getByText("Já existe uma categoria com esse nome.", { exact: true });
    await error.waitFor();
    await screenshot(page, "panel-05-rename-taken");
    assert.equal(await group("Trabalho").getByRole("listitem").count(), 2);
    assert.equal(await group("Casa").getByRole("listitem").count(), 1);
    assert.equal((await serverTask("Reunião")).group, "Trabalho");
  });
});

describe("a category's colour", () => {
  it("opens over the page beside its group, closes with a press outside, and saves the pick", async () => {
    await signedInWith([{ title: "Planilha", group: "Trabalho", type: "standard", estimate: 30 }]);
    const categories = () => api(server.url, "GET", "/categories", { token: account.token });
    const before = (await categories()).find((category) => category.name === "Trabalho");
    const swatch = group("Trabalho").getByRole("button", { name: "Mudar cor da categoria" });
    const card = page.getByRole("dialog", { name: "Cores da categoria" });

    await swatch.click();
    await card.waitFor();
    // Drawn whole, where the panel's own box cannot clip it.
    const box = await card.boundingBox();
    const swatchBox = await swatch.boundingBox();
    assert.ok(box.width >= 160 && box.height >= 20, JSON.stringify(box));
    assert.ok(box.y >= swatchBox.y + swatchBox.height, "below its swatch");
    await screenshot(page, "panel-06-colour-card");
    // An empty spot of the day list, outside the panel.
    await page.mouse.click(800, 700);
    await card.waitFor({ state: "hidden" });

    const pick = before.color === "teal" ? "cyan" : "teal";
    await swatch.click();
    const saved = answerTo("PATCH", /^\/categories\//);
    await card.getByRole("button", { name: `Cor ${pick}` }).click();
    assert.equal((await saved).status(), 200);
    await card.waitFor({ state: "hidden" });
    const after = (await categories()).find((category) => category.id === before.id);
    assert.equal(after.color, pick);
  });
});

describe("with the server gone", () => {
  it("says the task could not be created and drops the temporary row", async () => {
    await signedInWith();
    await panel().getByRole("button", { name: "Nova tarefa" }).click();
    await server.stop();
    const field = panel().getByRole("textbox", { name: "Nome da nova tarefa" });
    await field.fill("Sem servidor");
    await field.press("Enter");
    await page.getByRole("alert").filter({ hasText: "Não foi possível criar a tarefa." }).waitFor();
    await row("Sem servidor").waitFor({ state: "detached" });
    await screenshot(page, "panel-06-server-gone");
  });
});
