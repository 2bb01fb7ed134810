// The assistant column of the planner, in Chromium against the real server and its offline pt-BR
// assistant: opening it from the menu, drafts edited and planned into today, the history, Shift+Enter,
// direct mode, a suggested reply, deleting a conversation, a long conversation, and the column's
// width kept across a reload.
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

// About ten in the morning in the browser's zone, so that today has hours of room inside the
// 08:00–22:00 day whatever the hour the suite runs at.
const ZONE = zoneAtHour(10).zone;
const FIRST_MESSAGE = "preciso comprar pão, ligar pro João e revisar o relatório 1h amanhã";

let server;
let page;
let account;

const menuButton = () => page.getByRole("button", { name: "Menu", exact: true });
const assistant = () => page.getByRole("region", { name: "Assistente" });
const column = () => page.getByRole("complementary", { name: "Painel do agente" });
const field = () => assistant().getByRole("textbox", { name: "Mensagem para o Nivo" });
const drafts = () => assistant().getByRole("list", { name: "Tarefas propostas" });
const draft = (title) => drafts().getByRole("listitem", { name: title, exact: true });
const history = () => assistant().getByRole("navigation", { name: "Histórico de conversas" });
const heading = () => assistant().getByRole("heading", { level: 2 });

const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

const serverTasks = () => api(server.url, "GET", "/tasks/schedules", { token: account.token });

/** Year-month-day and hour:minute of an instant on the browser's wall clock. */
function wallClock(instant) {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-CA", {
      timeZone: ZONE,
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    })
      .formatToParts(new Date(instant))
      .map((part) => [part.type, part.value]),
  );
  return {
    day: `${parts.year}-${parts.month}-${parts.day}`,
    time: `${parts.hour}:${parts.minute}`,
  };
}

const dayFromToday = (days) => wallClock(Date.now() + days * 24 * 3_600_000).day;

/** How the day list names a day's column: "quarta-feira, 12 de junho". */
const dayLabel = (days) =>
  new Intl.DateTimeFormat("pt-BR", {
    weekday: "long",
    day: "numeric",
    month: "long",
    timeZone: ZONE,
  }).format(new Date(Date.now() + days * 24 * 3_600_000));

/** A task's row in the central view (the day list, three days around today). */
const listed = (days, title) =>
  page
    .getByTestId("day-list")
    .getByRole("region", { name: dayLabel(days), exact: true })
    .getByRole("listitem", { name: titled(title) });

/** A signed-up, onboarded user (day 08:00–22:00), signed in on the planner. */
async function signIn() {
  account = await onboardedUser(server.url, page, { name: "Caio" });
  await signInThroughPage(page, server.url, account);
  await menuButton().waitFor();
}

async function openAssistant() {
  await menuButton().click();
  const toggle = page.getByRole("menuitem", { name: "Abrir painel do agente" });
  assert.equal(await toggle.getAttribute("data-onboarding-id"), "agent-toggle");
  await toggle.click();
  await assistant().waitFor();
}

/** Writes a message and presses Enter; resolves with the server's answer to it. */
async function send(text) {
  const answered = answerTo("POST", /^\/agent\/conversations\/[^/]+\/messages$/);
  await field().fill(text);
  await field().press("Enter");
  const response = await answered;
  assert.equal(response.status(), 201);
  return (await response.json()).assistantMessage;
}

const columnWidth = async () => Math.round((await column().boundingBox()).width);

/**
 * Presses the column's edge and moves the pointer `dx` pixels (left is negative); `during` runs
 * halfway, with the button still down.
 */
async function dragEdge(dx, during = async () => {}) {
  const handle = column().getByTitle("Arraste para redimensionar");
  const box = await handle.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y, { steps: 4 });
  await during();
  await page.mouse.move(x + dx, y, { steps: 4 });
  await page.mouse.up();
}

const suite = browserSuite({ timezoneId: ZONE });
beforeEach(() => ({ server, page } = suite));

describe("the assistant column", () => {
  it("turns a paragraph into drafts, plans two of them today, acts directly and forgets the conversation", async () => {
    await signIn();
    await openAssistant();
    await assistant().getByText("Vamos nos organizar").waitFor();
    await menuButton().click();
    await page.getByRole("menuitem", { name: "Fechar painel do agente" }).waitFor();
    await page.keyboard.press("Escape");
    await screenshot(page, "assistant-01-open");

    // Three drafts, with the category and estimate the assistant read.
    const proposal = await send(FIRST_MESSAGE);
    assert.equal(proposal.metadata.drafts.length, 3);
    // The answer is in; the page draws it a moment later.
    await drafts().waitFor();
    assert.equal(await drafts().getByRole("listitem").count(), 3);
    for (const { title, group, estimate } of [
      { title: "Comprar pão", group: "Pessoal", estimate: "30min" },
      { title: "Ligar pro João", group: "Geral", estimate: "30min" },
      { title: "Revisar o relatório", group: "Trabalho", estimate: "1h" },
    ]) {
      assert.equal(await draft(title).getByTitle("Alterar categoria").innerText(), group);
      assert.equal(await draft(title).getByTitle("Estimativa de duração").innerText(), estimate);
    }
    await screenshot(page, "assistant-02-drafts");

    await draft("Comprar pão").getByTitle("Estimativa de duração").click();
    await page.getByRole("menuitemradio", { name: "45min" }).click();
    assert.equal(
      await draft("Comprar pão").getByTitle("Estimativa de duração").innerText(),
      "45min",
    );
    await draft("Ligar pro João").getByRole("button", { name: "Remover" }).click();
    assert.equal(await drafts().getByRole("listitem").count(), 2);

    // Planned from today: created, then placed by the server's day planner.
    await assistant().getByRole("button", { name: "Agendar" }).click();
    await screenshot(page, "assistant-03-schedule-menu");
    const committed = answerTo("POST", /\/commit-drafts$/);
    const planned = answerTo("POST", /^\/schedules\/agents\/invoke$/);
    await page.getByRole("menuitem", { name: /^Hoje, / }).click();
    assert.equal((await committed).status(), 201);
    assert.ok((await planned).ok());
    // The proposal now reports what was created, and so does the confirmation after it.
    for (const title of ["Comprar pão", "Revisar o relatório"]) {
      const lines = assistant()
        .getByRole("listitem")
        .filter({ hasText: `Criou: ${title}` });
      await lines.nth(1).waitFor();
    }
    assert.equal(await drafts().count(), 0);

    const tasks = await serverTasks();
    assert.deepEqual(tasks.map((task) => task.title).sort(), [
      "Comprar pão",
      "Revisar o relatório",
    ]);
    for (const task of tasks) {
      assert.ok(task.schedule, `${task.title} is scheduled`);
      const start = wallClock(task.schedule.startDate);
      const end = wallClock(task.schedule.endDate);
      assert.equal(start.day, dayFromToday(0));
      assert.equal(end.day, dayFromToday(0));
      assert.ok(start.time >= "08:00" && end.time <= "22:00", `${start.time}–${end.time}`);
    }
    const estimates = Object.fromEntries(tasks.map((task) => [task.title, task.estimate]));
    assert.deepEqual(estimates, { "Comprar pão": 45, "Revisar o relatório": 60 });
    // The planner learnt them without a reload.
    await listed(0, "Comprar pão").waitFor();
    await listed(0, "Revisar o relatório").waitFor();
    await screenshot(page, "assistant-04-approved");

    // The history names the conversation by the message's start.
    await assistant().getByRole("button", { name: "Histórico de conversas" }).click();
    const title = FIRST_MESSAGE.slice(0, 60);
    await history().getByRole("button", { name: title, exact: true }).waitFor();
    assert.equal(await heading().innerText(), title);
    await screenshot(page, "assistant-05-history");
    await assistant().getByRole("button", { name: "Histórico de conversas" }).click();

    // Shift+Enter starts a new line; nothing is sent.
    let sentMeanwhile = false;
    const watch = (request) => {
      if (request.method() === "POST" && request.url().includes("/messages")) sentMeanwhile = true;
    };
    page.on("request", watch);
    await field().click();
    await field().pressSequentially("linha um");
    await field().press("Shift+Enter");
    await field().pressSequentially("linha dois");
    assert.equal(await field().inputValue(), "linha um\nlinha dois");
    page.off("request", watch);
    assert.equal(sentMeanwhile, false);

    // Direct mode: the assistant creates and schedules at once.
    const preview = assistant().getByRole("switch", { name: "Prévia" });
    await preview.click();
    assert.equal(await preview.getAttribute("aria-checked"), "false");
    assert.equal(await preview.getAttribute("title"), "Modo Direto: cria imediatamente");
    const direct = await send("amanhã às 15h reunião com a Ana 1h");
    assert.deepEqual(
      direct.metadata.actions.map((action) => action.kind),
      ["task_created", "schedule_created"],
    );
    await assistant().getByText("Criou: Reunião com a Ana").waitFor();
    await assistant().getByText("Agendou: Reunião com a Ana").waitFor();
    const meeting = (await serverTasks()).find((task) => task.title === "Reunião com a Ana");
    assert.deepEqual(wallClock(meeting.schedule.startDate), {
      day: dayFromToday(1),
      time: "15:00",
    });
    assert.deepEqual(wallClock(meeting.schedule.endDate), { day: dayFromToday(1), time: "16:00" });
    await listed(1, "Reunião com a Ana").waitFor();
    await screenshot(page, "assistant-06-direct");

    // A suggested reply is sent as the next message.
    const [reply] = direct.metadata.suggestedReplies;
    const replied = answerTo("POST", /^\/agent\/conversations\/[^/]+\/messages$/);
    await assistant().getByTitle(`Responder: ${reply}`).click();
    const repliedWith = JSON.parse((await replied).request().postData());
    assert.equal(repliedWith.content, reply);
    await assistant()
      .locator("[data-message-role=user]")
      .getByText(reply, { exact: true })
      .waitFor();

    // Deleted from the history: gone from the server, and the panel starts afresh.
    await assistant().getByRole("button", { name: "Histórico de conversas" }).click();
    const row = history().getByRole("listitem").filter({ hasText: title });
    await row.hover();
    const deleted = answerTo("DELETE", /^\/agent\/conversations\//);
    await row.getByRole("button", { name: "Apagar" }).click();
    assert.equal((await deleted).status(), 204);
    await history().getByText("Nenhuma conversa ainda.").waitFor();
    assert.equal(await heading().innerText(), "Nova conversa");
    await assistant().getByText("Vamos nos organizar").waitFor();
    const left = await api(server.url, "GET", "/agent/conversations", { token: account.token });
    assert.deepEqual(left.items, []);
    await screenshot(page, "assistant-07-deleted");
  });

  it("opens a conversation of 500 messages at its end and scrolls back to its start", async () => {
    await signIn();
    const { id } = await api(server.url, "POST", "/agent/conversations", { token: account.token });
    for (let i = 1; i <= 250; i++) {
      await api(server.url, "POST", `/agent/conversations/${id}/messages`, {
        token: account.token,
        body: { content: `tarefa número ${i}: ligar para o fornecedor ${i}`, previewMode: true },
      });
    }
    await openAssistant();
    await assistant().getByRole("button", { name: "Histórico de conversas" }).click();
    const opened = answerTo("GET", /^\/agent\/conversations\/[^/]+$/);
    await history().getByRole("listitem").first().getByRole("button").first().click();
    assert.equal((await opened).status(), 200);

    const log = assistant().getByRole("log", { name: "Mensagens" });
    await log.getByText("tarefa número 250: ligar para o fornecedor 250").waitFor();
    await page.waitForFunction(() => {
      const list = document.querySelector('[role="log"][aria-label="Mensagens"]');
      return list && list.scrollHeight - list.scrollTop - list.clientHeight < 2;
    });
    // Only the latest messages are drawn at first; reading upwards brings the earlier ones.
    const messages = log.locator("[data-message-role]");
    const drawn = await messages.count();
    assert.ok(drawn < 500, `${drawn} messages drawn on opening`);
    await screenshot(page, "assistant-08-long-end");

    // Reaching the top draws a batch above without moving what the reader was looking at.
    const topmost = messages.first();
    const topText = await topmost.innerText();
    await log.evaluate((list) => (list.scrollTop = 0));
    await page.waitForFunction(
      (count) => document.querySelectorAll('[role="log"] [data-message-role]').length > count,
      drawn,
    );
    const kept = log.locator("[data-message-role]", { hasText: topText }).first();
    const [view, place] = [await log.boundingBox(), await kept.boundingBox()];
    assert.ok(Math.abs(place.y - view.y) < 20, `the old top is at ${place.y - view.y} px`);

    const first = log.getByText("tarefa número 1: ligar para o fornecedor 1", { exact: true });
    await log.hover();
    for (let turns = 0; turns < 500 && !(await first.isVisible()); turns++) {
      await page.mouse.wheel(0, -2000);
    }
    assert.equal(await messages.count(), 500);
    const users = await log.locator("[data-message-role=user]").allInnerTexts();
    assert.deepEqual(
      users.slice(0, 3),
      [1, 2, 3].map((n) => `tarefa número ${n}: ligar para o fornecedor ${n}`),
    );
    await screenshot(page, "assistant-09-long-start");
  });

  it("keeps the width the column's edge was dragged to across a reload, within 300…720", async () => {
    await signIn();
    await openAssistant();
    assert.equal(await columnWidth(), 380);

    const cursorOver = (selector) =>
      page.evaluate((s) => getComputedStyle(document.querySelector(s)).cursor, selector);
    await dragEdge(-100, async () => {
      assert.equal(await cursorOver('button[title="Menu"]'), "col-resize");
      assert.equal(await columnWidth(), 430);
    });
    assert.equal(await columnWidth(), 480);
    assert.equal(await cursorOver('button[title="Menu"]'), "pointer");
    assert.equal(await page.evaluate(() => localStorage.getItem("agentChat_panelWidth")), "480");
    await screenshot(page, "assistant-10-wider");

    await page.reload();
    await openAssistant();
    assert.equal(await columnWidth(), 480);

    await dragEdge(-600);
    assert.equal(await columnWidth(), 720);
    await dragEdge(900);
    assert.equal(await columnWidth(), 300);
    assert.equal(await page.evaluate(() => localStorage.getItem("agentChat_panelWidth")), "300");
    await page.reload();
    await openAssistant();
    assert.equal(await columnWidth(), 300);
  });
});
