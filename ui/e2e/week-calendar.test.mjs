// The week calendar of the planner page, in Chromium against the real server and a fake Google:
// the week's title and navigation, a range selected and turned into a pinned task, that card moved
// and stretched, its menu and a reschedule to tomorrow, a task dropped from the panel and deleted
// from its menu, and a Google event that can only be deleted and does not move.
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

// A zone where it is about noon now, so "today" and "tomorrow" hold still while the suite runs,
// whatever the hour.
const { zone: ZONE, offset: AHEAD } = zoneAtHour(12);
const HOUR = 3_600_000;

let server;
let page;
let account;

/** Today in the browser's zone, as calendar fields. */
function today() {
  const local = new Date(Date.now() + AHEAD * HOUR);
  return {
    y: local.getUTCFullYear(),
    m: local.getUTCMonth(),
    d: local.getUTCDate(),
    weekday: local.getUTCDay(),
  };
}

/** The instant of a local time `days` after this week's Sunday, in the browser's zone. */
function weekAt(days, hour, minute = 0) {
  const { y, m, d, weekday } = today();
  return new Date(Date.UTC(y, m, d - weekday + days, hour, minute) - AHEAD * HOUR);
}

/** The instant of a local time `days` after today, in the browser's zone. */
function dayAt(days, hour, minute = 0) {
  const { y, m, d } = today();
  return new Date(Date.UTC(y, m, d + days, hour, minute) - AHEAD * HOUR);
}

/** The week's title as the grid writes it, for the week `offset` weeks from this one. */
function titleOf(offset) {
  const first = new Date(weekAt(7 * offset, 12).getTime() + AHEAD * HOUR);
  const last = new Date(first.getTime() + 6 * 24 * HOUR);
  const month = new Intl.DateTimeFormat("pt-BR", { month: "short", timeZone: "UTC" });
  const [a, b] = [month.format(first), month.format(last)];
  const year = first.getUTCFullYear();
  return a === b
    ? `${first.getUTCDate()}-${last.getUTCDate()} ${a} ${year}`
    : `${first.getUTCDate()} ${a} - ${last.getUTCDate()} ${b} ${year}`;
}

const grid = () => page.getByTestId("week-grid");
const calendar = () => page.getByRole("region", { name: "Calendário da semana" });
const card = (title) => grid().getByRole("button", { name: titled(title) });
const menu = () => page.getByRole("dialog", { name: /^Ações de / });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

const serverTasks = () => api(server.url, "GET", "/tasks/schedules", { token: account.token });
const serverTask = async (title) => (await serverTasks()).find((task) => task.title === title);
const iso = (text) => new Date(text).toISOString();

/** A signed-up, onboarded user (day 08:00–22:00) with the given tasks, on the calendar view. */
async function signedInWith(tasks = [], { google = false } = {}) {
  account = await onboardedUser(server.url, page, { name: "Caio", tasks });
  if (google) {
    // The consent a user gives in the browser: the fake Google grants it at once.
    const { authUrl } = await api(server.url, "GET", "/schedules/google/connect", {
      token: account.token,
    });
    const consent = await fetch(authUrl);
    assert.ok(consent.ok, `the Google link ended with ${consent.status}`);
    await consent.text();
  }
  await signInThroughPage(page, server.url, account);
  await panel().waitFor();
  await page.getByRole("button", { name: "Visualização em calendário" }).click();
  await calendar().waitFor();
}

/** The centre of a slot: `days` after Sunday, at a local time, in the slot's upper half. */
async function slotPoint(days, hour, minute = 0) {
  const box = await grid().boundingBox();
  const column = (box.width - 56) / 7;
  return { x: box.x + 56 + days * column + column / 2, y: box.y + (hour * 60 + minute) * 0.8 + 4 };
}

/** Presses at `from`, moves to `to` in steps, releases: a real mouse gesture. */
async function drag(from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
}

// Tall enough for the whole day: no gesture needs the page to scroll.
const suite = browserSuite({ timezoneId: ZONE, viewport: { width: 1280, height: 1600 } });
beforeEach(() => ({ server, page } = suite));

describe("the week calendar", () => {
  it("shows the current week and goes to the next one and back", async () => {
    await signedInWith();
    const heading = calendar().getByRole("heading", { level: 2 });
    assert.equal(await heading.textContent(), titleOf(0));
    assert.equal(await calendar().getByRole("button", { name: "Hoje" }).count(), 0);
    await screenshot(page, "week-01-current-week");

    await calendar().getByRole("button", { name: "Próxima semana" }).click();
    assert.equal(await heading.textContent(), titleOf(1));
    await calendar().getByRole("button", { name: "Hoje" }).click();
    assert.equal(await heading.textContent(), titleOf(0));
    await calendar().getByRole("button", { name: "Hoje" }).waitFor({ state: "detached" });
  });

  it("places each card at its time, side by side with the cards it overlaps", async () => {
    const wednesday = 3;
    const scheduled = (title, [fromHour, fromMinute], [toHour, toMinute]) => ({
      title,
      group: "Estudo",
      type: "standard",
      estimate: 60,
      schedule: {
        startTime: weekAt(wednesday, fromHour, fromMinute).toISOString(),
        endTime: weekAt(wednesday, toHour, toMinute).toISOString(),
      },
    });
    await signedInWith([
      scheduled("Primeira", [9, 0], [10, 0]),
      scheduled("Segunda", [9, 30], [10, 30]),
      scheduled("Terceira", [12, 0], [13, 0]),
      scheduled("Quarta", [14, 30], [16, 0]),
    ]);
    await card("Terceira").waitFor();
    const day = grid().getByRole("group").nth(wednesday);
    const { x, y, inner } = await day.evaluate((column) => {
      const box = column.getBoundingClientRect();
      return { x: box.x + column.clientLeft, y: box.y, inner: column.clientWidth };
    });
    const place = async (title) => {
      const box = await card(title).boundingBox();
      return [box.x - x, box.y - y, box.width, box.height].map(Math.round);
    };
    const half = inner / 2;
    assert.deepEqual(await place("Primeira"), [0, 432, Math.round(half - 6), 48]);
    assert.deepEqual(await place("Segunda"), [Math.round(half), 456, Math.round(half - 6), 48]);
    assert.deepEqual(await place("Terceira"), [0, 576, Math.round(inner - 8), 48]);

    // Every part of a card takes the pointer, the parts drawn lowest as well.
    for (const at of [
      [14, 35],
      [15, 5],
      [15, 45],
    ]) {
      const point = await slotPoint(wednesday, ...at);
      await page.mouse.click(point.x, point.y);
      await menu().waitFor();
      assert.equal(await menu().getAttribute("aria-label"), "Ações de Quarta");
      await page.keyboard.press("Escape");
      await menu().waitFor({ state: "detached" });
    }
  });

  it("turns a 14:00–15:30 selection into a pinned task, moves and stretches it, and reschedules it to tomorrow", async () => {
    await signedInWith();
    const wednesday = 3;
    await drag(await slotPoint(wednesday, 14), await slotPoint(wednesday, 15, 30));
    const card14 = page.getByRole("dialog", { name: "Novo evento" });
    await card14.getByRole("textbox", { name: "Título" }).fill("Estudar cálculo");
    await card14.getByRole("checkbox", { name: "Fixar como tarefa" }).click();
    await screenshot(page, "week-02-new-event");
    const created = answerTo("POST", /^\/tasks$/);
    const scheduled = answerTo("POST", /^\/schedules$/);
    await card14.getByRole("button", { name: "Criar" }).click();
    assert.equal((await created).status(), 201);
    assert.equal((await scheduled).status(), 201);
    let task = await serverTask("Estudar cálculo");
    assert.equal(task.estimate, 90);
    assert.deepEqual(
      [iso(task.schedule.startDate), iso(task.schedule.endDate)],
      [weekAt(wednesday, 14).toISOString(), weekAt(wednesday, 15, 30).toISOString()],
    );
    await card("Estudar cálculo").waitFor();
    await screenshot(page, "week-03-created");

    // One hour down: 48 px.
    let box = await card("Estudar cálculo").boundingBox();
    const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const moved = answerTo("PUT", /^\/schedules\//);
    await drag(centre, { x: centre.x, y: centre.y + 48 });
    assert.ok((await moved).ok());
    task = await serverTask("Estudar cálculo");
    assert.deepEqual(
      [iso(task.schedule.startDate), iso(task.schedule.endDate), task.estimate],
      [weekAt(wednesday, 15).toISOString(), weekAt(wednesday, 16, 30).toISOString(), 90],
    );

    // The bottom edge 30 minutes down: 24 px, and the estimate follows.
    box = await card("Estudar cálculo").boundingBox();
    const edge = { x: box.x + box.width / 2, y: box.y + box.height - 2 };
    const stretched = answerTo("PUT", /^\/schedules\//);
    const estimated = answerTo("PUT", /^\/tasks\//);
    await drag(edge, { x: edge.x, y: edge.y + 24 });
    assert.ok((await stretched).ok());
    assert.ok((await estimated).ok());
    task = await serverTask("Estudar cálculo");
    assert.deepEqual(
      [iso(task.schedule.startDate), iso(task.schedule.endDate), task.estimate],
      [weekAt(wednesday, 15).toISOString(), weekAt(wednesday, 17).toISOString(), 120],
    );

    await card("Estudar cálculo").click();
    const actions = await menu()
      .getByRole("button")
      .evaluateAll((buttons) => buttons.map((b) => b.getAttribute("aria-label")));
    assert.deepEqual(actions, [
      "Iniciar tarefa",
      "Marcar como concluído",
      "Reagendar",
      "Repetir",
      "Excluir",
    ]);
    await screenshot(page, "week-04-menu");

    await menu().getByRole("button", { name: "Reagendar" }).click();
    const rescheduled = answerTo("PUT", /^\/schedules\//);
    await menu()
      .getByRole("menuitem", { name: /^Amanhã, / })
      .click();
    assert.ok((await rescheduled).ok());
    await menu().waitFor({ state: "detached" });
    task = await serverTask("Estudar cálculo");
    assert.deepEqual(
      [iso(task.schedule.startDate), iso(task.schedule.endDate)],
      [dayAt(1, 8).toISOString(), dayAt(1, 10).toISOString()],
    );
    await screenshot(page, "week-05-rescheduled");
  });

  it("schedules a task dragged from the panel onto a slot, then deletes it with its schedule", async () => {
    await signedInWith([{ title: "Ler artigo", group: "Estudo", type: "standard", estimate: 45 }]);
    const thursday = 4;
    const box = await grid().boundingBox();
    const target = await slotPoint(thursday, 10);
    const dropped = answerTo("POST", /^\/schedules$/);
    // The lower half of the 10:00 slot: 10:15.
    await panel()
      .getByRole("listitem", { name: "Ler artigo", exact: true })
      .dragTo(grid(), { targetPosition: { x: target.x - box.x, y: target.y - box.y + 12 } });
    assert.equal((await dropped).status(), 201);
    const task = await serverTask("Ler artigo");
    assert.deepEqual(
      [iso(task.schedule.startDate), iso(task.schedule.endDate)],
      [weekAt(thursday, 10, 15).toISOString(), weekAt(thursday, 11).toISOString()],
    );
    await card("Ler artigo").waitFor();
    await screenshot(page, "week-06-dropped");

    await card("Ler artigo").click();
    await menu().getByRole("button", { name: "Excluir" }).click();
    const scheduleGone = answerTo("DELETE", /^\/schedules\//);
    const taskGone = answerTo("DELETE", /^\/tasks\//);
    await menu().getByRole("menuitem", { name: "Excluir tarefa e agendamento" }).click();
    assert.ok((await scheduleGone).ok());
    assert.ok((await taskGone).ok());
    assert.equal(await serverTask("Ler artigo"), undefined);
    await card("Ler artigo").waitFor({ state: "detached" });
  });

  it("shows a Google event that offers only Excluir and stays where it is when dragged", async () => {
    const wednesday = 3;
    const local = (hour) => {
      const at = weekAt(wednesday, hour);
      const sign = AHEAD >= 0 ? "+" : "-";
      const offset = `${sign}${String(Math.abs(AHEAD)).padStart(2, "0")}:00`;
      const shifted = new Date(at.getTime() + AHEAD * HOUR).toISOString().slice(0, 19);
      return `${shifted}${offset}`;
    };
    const control = await fetch(`${server.googleUrl}/_control`, {
      method: "POST",
      body: JSON.stringify({
        calendars: {
          "caio@example.com": {
            summary: "Caio",
            primary: true,
            events: [
              {
                id: "g-semana",
                summary: "Reunião de equipe",
                start: { dateTime: local(10) },
                end: { dateTime: local(11) },
              },
            ],
          },
        },
      }),
    });
    assert.ok(control.ok);
    await signedInWith([], { google: true });
    await card("Reunião de equipe").waitFor();
    await screenshot(page, "week-07-google-event");

    await card("Reunião de equipe").click();
    const actions = await menu()
      .getByRole("button")
      .evaluateAll((buttons) => buttons.map((b) => b.getAttribute("aria-label")));
    assert.deepEqual(actions, ["Excluir"]);
    await page.keyboard.press("Escape");
    await menu().waitFor({ state: "detached" });

    const sent = [];
    page.on("request", (request) => {
      if (request.method() !== "GET")
        sent.push(`${request.method()} ${new URL(request.url()).pathname}`);
    });
    const before = await card("Reunião de equipe").boundingBox();
    await drag(
      { x: before.x + before.width / 2, y: before.y + 10 },
      { x: before.x + before.width / 2, y: before.y + 130 },
    );
    // Whatever the release set off has run once the page has drawn a frame after it.
    await page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
    assert.deepEqual(await card("Reunião de equipe").boundingBox(), before);
    assert.deepEqual(sent, []);
  });
});
