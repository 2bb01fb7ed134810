// The planner's settings and its Google calendars, in Chromium against the real server and the
// fake Google: the day window and the pauses saved and shown again, a blank pause name, the new
// window taking effect without a reload, and linking Google and choosing which calendars show.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import {
  api,
  browserSuite,
  onboardedUser,
  responseTo,
  screenshot,
  signInThroughPage,
  titled,
} from "./harness.mjs";

const ZONE = "America/Sao_Paulo"; // the browser's zone (harness)

let server;
let page;
let account;

const settings = () => page.getByRole("dialog", { name: "Configurações" });
const google = (title) => page.getByRole("dialog", { name: title });
const group = (name) => page.getByRole("group", { name, exact: true });
const nameFields = () => settings().getByRole("textbox", { name: "Nome da pausa" });

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

const serverGet = (path) => api(server.url, "GET", path, { token: account.token });

/** Today's date in the browser's zone, as YYYY-MM-DD. */
const today = () => new Intl.DateTimeFormat("en-CA", { timeZone: ZONE }).format(new Date());

/** Tomorrow at `hour`:00 in the browser's zone, as a UTC instant (São Paulo keeps UTC−3). */
function tomorrowAt(hour) {
  const [y, m, d] = today().split("-").map(Number);
  return new Date(Date.UTC(y, m - 1, d + 1, hour + 3)).toISOString();
}

/** A signed-up user, onboarded with the given day and pauses, signed in on the planner. */
async function signedIn({ day = ["08:00", "23:00"], routines = [], tasks = [] } = {}) {
  account = await onboardedUser(server.url, page, { name: "Lia", day, routines, tasks });
  await signInThroughPage(page, server.url, account);
  await page.getByRole("complementary", { name: "Tarefas" }).waitFor();
}

/** Chooses a menu entry of the header's "Menu", checking its hover text. */
async function fromMenu(label, title) {
  await page.getByRole("button", { name: "Menu", exact: true }).click();
  const entry = page.getByRole("menuitem", { name: label, exact: true });
  assert.equal(await entry.getAttribute("title"), title);
  await entry.click();
}

/** Sets a time picker of the page to `hour`:`minute`, both two-digit texts. */
async function pickTime(name, hour, minute) {
  const picker = group(name);
  await picker.getByRole("button", { name: /^Hora / }).click();
  await page.getByRole("listbox", { name: "Horas" }).getByRole("option", { name: hour }).click();
  await picker.getByRole("button", { name: `Hora ${hour}` }).waitFor();
  if (minute === undefined) return;
  await picker.getByRole("button", { name: /^Minutos / }).click();
  await page
    .getByRole("listbox", { name: "Minutos" })
    .getByRole("option", { name: `:${minute}` })
    .click();
  await picker.getByRole("button", { name: `Minutos ${minute}` }).waitFor();
}

/** Shown text of a time picker, e.g. "21:00". */
async function pickerText(name) {
  const [hour, minute] = await group(name).getByRole("button").allTextContents();
  return `${hour}:${minute}`;
}

const routinesOnServer = async () =>
  (await serverGet("/user/routines"))
    .map(({ name, startTime, endTime, kind }) => ({ name, startTime, endTime, kind }))
    .sort((a, b) => a.startTime.localeCompare(b.startTime));

const suite = browserSuite();
beforeEach(() => ({ server, page } = suite));

describe("Configurações", () => {
  it("saves a new day end and a pause, shows them again, and saves a blank name as Pausa", async () => {
    await signedIn({
      routines: [{ name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" }],
    });
    await fromMenu("Configurações", "Editar janela do dia e pausas");
    await settings().getByText("Janela do dia", { exact: true }).waitFor();
    await screenshot(page, "settings-01-open");

    await pickTime("Fim do dia", "21");
    await settings().getByRole("button", { name: "+ Adicionar pausa" }).click();
    await nameFields().nth(1).fill("Academia");
    await pickTime("Início da pausa 2", "18");
    await pickTime("Fim da pausa 2", "19", "00");
    await screenshot(page, "settings-02-edited");

    const profileSaved = answerTo("PATCH", /^\/user$/);
    const created = answerTo("POST", /^\/user\/routines$/);
    await settings().getByRole("button", { name: "Salvar" }).click();
    assert.deepEqual((await profileSaved).request().postDataJSON(), {
      startTime: "08:00",
      endTime: "21:00",
    });
    assert.equal((await created).status(), 201);
    await settings().waitFor({ state: "detached" });

    const profile = await serverGet(`/user/${account.id}`);
    assert.deepEqual([profile.startTime, profile.endTime], ["08:00", "21:00"]);
    assert.deepEqual(await routinesOnServer(), [
      { name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" },
      { name: "Academia", startTime: "18:00", endTime: "19:00", kind: "blocked" },
    ]);

    await fromMenu("Configurações", "Editar janela do dia e pausas");
    await nameFields().nth(1).waitFor();
    assert.equal(await pickerText("Início do dia"), "08:00");
    assert.equal(await pickerText("Fim do dia"), "21:00");
    assert.deepEqual(await nameFields().evaluateAll((fields) => fields.map((f) => f.value)), [
      "Almoço",
      "Academia",
    ]);
    assert.equal(await pickerText("Início da pausa 2"), "18:00");
    assert.equal(await pickerText("Fim da pausa 2"), "19:00");
    await screenshot(page, "settings-03-reopened");

    await nameFields().nth(1).fill("");
    const updated = answerTo("PATCH", /^\/user\/routines\//);
    await settings().getByRole("button", { name: "Salvar" }).click();
    assert.equal((await updated).request().postDataJSON().name, "Pausa");
    await settings().waitFor({ state: "detached" });
    assert.deepEqual(
      (await routinesOnServer()).map((routine) => routine.name),
      ["Almoço", "Pausa"],
    );
  });

  it("schedules Amanhã from the new day start at once, without a reload", async () => {
    await signedIn({
      day: ["08:00", "22:00"],
      tasks: [{ title: "Dentista", group: "Saúde", type: "standard", estimate: 45 }],
    });
    await fromMenu("Configurações", "Editar janela do dia e pausas");
    await settings().getByText("Janela do dia", { exact: true }).waitFor();
    await pickTime("Início do dia", "10");
    const profileSaved = answerTo("PATCH", /^\/user$/);
    await settings().getByRole("button", { name: "Salvar" }).click();
    assert.equal((await profileSaved).status(), 200);
    await settings().waitFor({ state: "detached" });

    const row = page
      .getByRole("complementary", { name: "Tarefas" })
      .getByRole("listitem", { name: "Dentista", exact: true });
    await row.hover();
    await row.getByRole("button", { name: "Agendar no calendário" }).click();
    const scheduled = answerTo("POST", /^\/schedules$/);
    await page.getByRole("menuitem", { name: /^Amanhã, / }).click();
    const schedule = await (await scheduled).json();
    assert.equal(new Date(schedule.startDate).toISOString(), tomorrowAt(10));
  });
});

describe("Google calendars", () => {
  /** Two calendars with an event today each, and one without events. */
  async function fakeCalendars() {
    const at = (time) => ({ dateTime: `${today()}T${time}:00-03:00` });
    const reply = await fetch(`${server.googleUrl}/_control`, {
      method: "POST",
      body: JSON.stringify({
        calendars: {
          "lia@example.com": {
            summary: "Lia",
            primary: true,
            events: [{ id: "g-reuniao", summary: "Reunião", start: at("10:00"), end: at("11:00") }],
          },
          "trabalho@example.com": {
            summary: "Trabalho",
            events: [
              { id: "g-plano", summary: "Planejamento", start: at("14:00"), end: at("15:00") },
            ],
          },
          "feriados@example.com": { summary: "Feriados", events: [] },
        },
      }),
    });
    assert.ok(reply.ok, `fake Google refused the calendars: ${reply.status}`);
  }

  it("links through the consent, lists the calendars and shows only the chosen one's events", async () => {
    await fakeCalendars();
    await signedIn();
    await page.getByRole("button", { name: "Visualização em calendário" }).click();

    await fromMenu("Conectar Google", "Conectar Google Agenda");
    await google("Google Agenda").waitFor();
    await screenshot(page, "settings-04-google-unlinked");

    const consentTab = suite.browser.context.waitForEvent("page");
    await page.getByRole("button", { name: "Conectar Google Agenda" }).click();
    const tab = await consentTab;
    await tab.getByRole("heading", { name: "Calendário Conectado!" }).waitFor();
    await tab.close();

    // The planner learns of the link by polling, then lists the account's calendars.
    const panel = google("Gerenciar agendas");
    await panel.getByRole("checkbox", { name: "Trabalho" }).waitFor();
    await panel.getByText("0 de 3 selecionadas", { exact: true }).waitFor();
    await panel.getByText("Se nenhuma estiver selecionada, todas serão exibidas.").waitFor();
    await panel.getByText("Principal", { exact: true }).waitFor();
    await screenshot(page, "settings-05-calendars");

    // With none selected, every calendar's events show.
    const card = (title) => page.getByRole("button", { name: titled(title) });
    await card("Reunião").waitFor({ state: "attached" });
    await card("Planejamento").waitFor({ state: "attached" });

    await panel.getByText("Trabalho", { exact: true }).click();
    await panel.getByText("1 de 3 selecionadas", { exact: true }).waitFor();
    await screenshot(page, "settings-06-one-selected");
    const selectionSaved = answerTo("PUT", /^\/schedules\/google\/calendars$/);
    const eventsFetched = answerTo("GET", /^\/schedules\/google$/);
    await panel.getByRole("button", { name: "Salvar" }).click();
    assert.deepEqual((await selectionSaved).request().postDataJSON(), {
      calendarIds: ["trabalho@example.com"],
    });
    assert.equal((await eventsFetched).status(), 200);
    await panel.waitFor({ state: "detached" });

    assert.deepEqual((await serverGet("/schedules/google/calendars/selected")).calendarIds, [
      "trabalho@example.com",
    ]);
    await card("Reunião").waitFor({ state: "detached" });
    await card("Planejamento").scrollIntoViewIfNeeded();
    await screenshot(page, "settings-07-grid-after-selection");

    // Linked now: the menu offers the calendars, and they open with the saved choice.
    await fromMenu("Agendas do Google", "Gerenciar agendas do Google");
    await google("Gerenciar agendas").getByText("1 de 3 selecionadas", { exact: true }).waitFor();
    assert.equal(
      await google("Gerenciar agendas").getByRole("checkbox", { name: "Trabalho" }).isChecked(),
      true,
    );
  });
});
