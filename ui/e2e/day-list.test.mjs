// The day-part list, the planner's default view, in Chromium against the real server: the days
// around today, a task typed into the afternoon's first free quarter hour and a chain after it,
// times typed in place, a reorder by drag, a Backlog task dragged into the morning, completion,
// back to the Backlog, and the number of days kept across a reload.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { zoneAtHour } from "../../tests/support/midday-zone.mjs";
import {
  api,
  browserSuite,
  onboardedUser,
  responseTo,
  screenshot,
  signInThroughPage,
  titled,
} from "./harness.mjs";

// Mid-morning in the browser's zone, so that "today" in the page and in this test are the same day
// at whatever hour the suite runs.
const { zone: ZONE, offset: OFFSET } = zoneAtHour(10);
const HOUR = 3_600_000;

let server;
let page;
let account;

/** The local calendar date `days` from today, in the browser's zone. */
function localDay(days) {
  const local = new Date(Date.now() + OFFSET * HOUR + days * 24 * HOUR);
  return { y: local.getUTCFullYear(), m: local.getUTCMonth(), d: local.getUTCDate() };
}

/** The instant of `hhmm` on the local day `days` from today, as ISO UTC text. */
function at(days, hhmm) {
  const { y, m, d } = localDay(days);
  const [hours, minutes] = hhmm.split(":").map(Number);
  return new Date(Date.UTC(y, m, d, hours - OFFSET, minutes)).toISOString();
}

/** How the list names a day's column: "quarta-feira, 12 de junho". */
function dayLabel(days) {
  const { y, m, d } = localDay(days);
  return new Intl.DateTimeFormat("pt-BR", {
    weekday: "long",
    day: "numeric",
    month: "long",
    timeZone: "UTC",
  }).format(new Date(Date.UTC(y, m, d, 12)));
}

const list = () => page.getByTestId("day-list");
const day = (days) => list().getByRole("region", { name: dayLabel(days), exact: true });
const part = (days, name) => day(days).getByRole("region", { name, exact: true });
const row = (days, title) => day(days).getByRole("listitem", { name: titled(title) });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const composerField = () => list().getByRole("textbox", { name: "Nome da nova tarefa" });

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

const serverTasks = () => api(server.url, "GET", "/tasks/schedules", { token: account.token });
const serverTask = async (title) => (await serverTasks()).find((task) => task.title === title);
const slotOf = ({ schedule }) => [
  new Date(schedule.startDate).toISOString(),
  new Date(schedule.endDate).toISOString(),
];

/** A signed-up, onboarded user (day 08:00–22:00) with the given tasks, signed in on the planner. */
async function signedInWith(tasks = []) {
  account = await onboardedUser(server.url, page, { name: "Lia", tasks });
  await signInThroughPage(page, server.url, account);
  await list().waitFor();
}

const scheduled = (title, days, from, to, extra = {}) => ({
  title,
  group: "Trabalho",
  type: "standard",
  estimate: 30,
  ...extra,
  schedule: { startTime: at(days, from), endTime: at(days, to) },
});

const suite = browserSuite({ timezoneId: ZONE });
beforeEach(() => ({ server, page } = suite));

describe("the day-part list", () => {
  it("opens with three days, today in the middle in the red circle; five days survive a reload", async () => {
    await signedInWith([
      scheduled("Revisar contrato", 0, "09:00", "09:45"),
      scheduled("Almoço com a equipe", 0, "12:00", "13:00", { group: "Pessoal" }),
      scheduled("Ligar para o banco", 1, "15:00", "15:15", { type: "quick", estimate: 5 }),
      scheduled("Ler capítulo 3", -1, "19:30", "20:30", { group: "Estudos" }),
    ]);
    const columns = list()
      .getByRole("region")
      .filter({ has: page.getByTestId("day-number") });
    assert.equal(await columns.count(), 3);
    assert.equal(await columns.nth(1).getAttribute("aria-label"), dayLabel(0));
    assert.equal(await columns.nth(1).getAttribute("aria-current"), "date");
    const todayNumber = day(0).getByTestId("day-number");
    assert.equal(await todayNumber.textContent(), String(localDay(0).d));
    assert.equal(
      await todayNumber.evaluate((node) => getComputedStyle(node).backgroundColor),
      "rgb(239, 68, 68)",
    );
    await row(0, "Almoço com a equipe").waitFor();
    await screenshot(page, "day-list-3-days");

    await page.getByTitle("Número de dias exibidos").click();
    await page.getByRole("menuitemradio", { name: "1 dia" }).click();
    await row(0, "Almoço com a equipe").waitFor();
    assert.equal(await list().getByTestId("day-number").count(), 0);
    await page.locator("#nivo-floating-launcher").waitFor();
    await screenshot(page, "day-list-1-day");

    await page.getByTitle("Número de dias exibidos").click();
    await page.getByRole("menuitemradio", { name: "5 dias" }).click();
    assert.equal(await list().getByTestId("day-number").count(), 5);
    assert.equal(await page.locator("#nivo-floating-launcher").count(), 0);
    await screenshot(page, "day-list-5-days");

    await page.reload();
    await row(0, "Almoço com a equipe").waitFor();
    assert.equal(await list().getByTestId("day-number").count(), 5);
    assert.match(await page.getByTitle("Número de dias exibidos").textContent(), /5 dias/);
  });

  it("types a task into the afternoon's first free quarter hour, then chains two after it", async () => {
    await signedInWith([scheduled("Almoço com a equipe", 0, "12:00", "13:00")]);
    await part(0, "Tarde").getByTitle("Nova tarefa (Tarde)").click();
    const created = answerTo("POST", /^\/schedules$/);
    await composerField().fill("Preparar apresentação");
    await composerField().press("Enter");
    assert.equal((await created).status(), 201);
    assert.deepEqual(slotOf(await serverTask("Preparar apresentação")), [
      at(0, "13:00"),
      at(0, "13:30"),
    ]);
    // The composer stays open and empty for the next task.
    assert.equal(await composerField().inputValue(), "");
    assert.ok(await composerField().evaluate((node) => node === document.activeElement));
    await composerField().press("Escape");
    await composerField().waitFor({ state: "detached" });

    const first = row(0, "Preparar apresentação");
    await first.hover();
    await first.getByRole("button", { name: "Criar tarefa logo após esta" }).click();
    await list().getByTitle("Duração").click();
    await page.getByRole("menuitemradio", { name: "45 min" }).click();
    for (const title of ["Ensaiar", "Enviar slides"]) {
      const chained = answerTo("POST", /^\/schedules$/);
      await composerField().fill(title);
      await composerField().press("Enter");
      assert.equal((await chained).status(), 201);
    }
    assert.deepEqual(slotOf(await serverTask("Ensaiar")), [at(0, "13:30"), at(0, "14:15")]);
    assert.deepEqual(slotOf(await serverTask("Enviar slides")), [at(0, "14:15"), at(0, "15:00")]);
    assert.equal((await serverTask("Ensaiar")).estimate, 45);
    await screenshot(page, "day-list-composer-chain");
  });

  it("moves a task to a start time typed in place, keeping its length; 9:30 changes nothing", async () => {
    await signedInWith([scheduled("Revisar contrato", 1, "09:00", "09:45")]);
    const item = row(1, "Revisar contrato");
    await item.getByTitle("Clique para mudar o horário de início").click();
    const editor = item.getByRole("textbox", { name: "Horário de início" });
    await editor.fill("10:30");
    const moved = answerTo("PUT", /^\/schedules\//);
    await editor.press("Enter");
    assert.ok((await moved).ok());
    assert.deepEqual(slotOf(await serverTask("Revisar contrato")), [
      at(1, "10:30"),
      at(1, "11:15"),
    ]);
    await item.getByText("11:15", { exact: true }).waitFor();

    // A one-digit hour is not a time here: nothing is sent. The rename after it proves the page
    // went on working and sent only that.
    const sent = [];
    page.on("request", (request) => {
      if (request.method() !== "GET")
        sent.push(`${request.method()} ${new URL(request.url()).pathname}`);
    });
    await item.getByTitle("Clique para mudar o horário de início").click();
    await item.getByRole("textbox", { name: "Horário de início" }).fill("9:30");
    await item.getByRole("textbox", { name: "Horário de início" }).press("Enter");
    await item.getByTitle("Clique para renomear").click();
    const renamed = answerTo("PUT", /^\/tasks\//);
    await item.getByRole("textbox", { name: "Nome da tarefa" }).fill("Revisar contrato final");
    await item.getByRole("textbox", { name: "Nome da tarefa" }).press("Enter");
    assert.ok((await renamed).ok());
    assert.equal(sent.filter((line) => line.startsWith("PUT /schedules")).length, 0);
    assert.deepEqual(slotOf(await serverTask("Revisar contrato final")), [
      at(1, "10:30"),
      at(1, "11:15"),
    ]);
  });

  it("drags the last task of a part to its top, where it ends as the first one starts", async () => {
    await signedInWith([
      scheduled("Responder e-mails", 1, "09:00", "09:30"),
      scheduled("Reunião de pauta", 1, "10:00", "10:30"),
      scheduled("Escrever relatório", 1, "11:00", "11:45"),
    ]);
    const first = row(1, "Responder e-mails");
    const moved = answerTo("PUT", /^\/schedules\//);
    await row(1, "Escrever relatório").dragTo(first, { targetPosition: { x: 40, y: 4 } });
    assert.ok((await moved).ok());
    assert.deepEqual(slotOf(await serverTask("Escrever relatório")), [
      at(1, "08:15"),
      at(1, "09:00"),
    ]);
    const titles = await part(1, "Manhã")
      .getByRole("listitem")
      // Each row's spoken name starts with its title.
      .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("aria-label").split(", ")[0]));
    assert.deepEqual(titles, ["Escrever relatório", "Responder e-mails", "Reunião de pauta"]);
  });

  it("schedules a Backlog task dragged into the morning at the morning window's start", async () => {
    await signedInWith([{ title: "Pagar contas", group: "Casa", type: "standard", estimate: 45 }]);
    const backlogRow = panel().getByRole("listitem", { name: "Pagar contas", exact: true });
    const created = answerTo("POST", /^\/schedules$/);
    await backlogRow.dragTo(part(1, "Manhã").getByRole("button", { name: "Adicionar tarefa" }));
    assert.equal((await created).status(), 201);
    assert.deepEqual(slotOf(await serverTask("Pagar contas")), [at(1, "08:00"), at(1, "08:45")]);
    await row(1, "Pagar contas").waitFor();
    await backlogRow.waitFor({ state: "detached" });
    await screenshot(page, "day-list-dropped-from-backlog");
  });

  it("completes and reopens a task with its circle, then sends it back to the Backlog", async () => {
    await signedInWith([scheduled("Regar as plantas", 1, "18:30", "18:45", { group: "Casa" })]);
    const item = row(1, "Regar as plantas");
    const completed = answerTo("PATCH", /^\/tasks\/[^/]+$/);
    await item.getByRole("button", { name: "Marcar como concluída" }).click();
    assert.ok((await completed).ok());
    assert.equal((await serverTask("Regar as plantas")).status, "Completed");

    const reopened = answerTo("PATCH", /^\/tasks\/[^/]+$/);
    await item.getByRole("button", { name: "Desmarcar como concluída" }).click();
    assert.ok((await reopened).ok());
    assert.equal((await serverTask("Regar as plantas")).status, "ToDo");

    await item.hover();
    const removed = answerTo("DELETE", /^\/schedules\//);
    await item.getByRole("button", { name: "Remover do dia (volta ao backlog)" }).click();
    assert.ok((await removed).ok());
    await item.waitFor({ state: "detached" });
    await panel().getByRole("listitem", { name: "Regar as plantas", exact: true }).waitFor();
    assert.equal((await serverTask("Regar as plantas")).schedule, null);
  });
});
