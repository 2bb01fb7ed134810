// The focus window of the web build (a popup on "/task-window") in Chromium against the real
// server: a task started from the task panel counts down there, is marked done — the backend and
// the planner learn it without a reload — and the next task of the day is offered and started.
// The browser runs in a zone where it is early afternoon now, so "today" has room at any hour.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { middayZone, minutesFromNow } from "../../tests/support/midday-zone.mjs";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import {
  api,
  browserSuite,
  clickToClose,
  onboardedUser,
  settings,
  signInThroughPage,
} from "./harness.mjs";

let server;
let page;
let account;

const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const row = (title) => panel().getByRole("listitem", { name: title, exact: true });
/** The item of the day's list in the page's central view. */
const listed = (title) => page.locator(`main li[data-item-id][aria-label^="${title}, "]`);
const serverTask = async (title) =>
  (await api(server.url, "GET", "/tasks/schedules", { token: account.token })).find(
    (task) => task.title === title,
  );

/** A signed-up, onboarded user with `tasks` on today's calendar, signed in on the planner. */
async function signedInWith(tasks) {
  account = await onboardedUser(server.url, page, {
    name: "Caio",
    tasks: tasks.map(({ title, estimate, from, to }) => ({
      title,
      estimate,
      group: "Trabalho",
      type: "standard",
      schedule: { startTime: minutesFromNow(from), endTime: minutesFromNow(to) },
    })),
  });
  await signInThroughPage(page, server.url, account);
  await panel().waitFor();
}

/** Saves the focus window's card, which the window follows in height. */
async function cardShot(focus, name) {
  await mkdir(settings.artifacts, { recursive: true });
  await focus
    .getByRole("region", { name: "Tarefa ativa" })
    .screenshot({ path: join(settings.artifacts, `${name}.png`), animations: "disabled" });
}

/** Starts `title` from its row in the task panel; resolves with the focus popup. */
async function startFromPanel(title) {
  await row(title).hover();
  const opened = page.waitForEvent("popup");
  await row(title).getByRole("button", { name: "Iniciar tarefa" }).click();
  const popup = await opened;
  await popup.waitForLoadState();
  // Playwright holds a popup's page at the size it was opened with, whatever the page asks its
  // window for; room for the tallest card stands in for the window following the card.
  await popup.setViewportSize({ width: 330, height: 360 });
  return popup;
}

const suite = browserSuite({ timezoneId: middayZone() });
beforeEach(() => ({ server, page } = suite));

describe("the focus window", () => {
  it("counts down a started task, completes it, then offers and starts the next one", async () => {
    // The first slot is over (so the panel lists it as overdue); the second starts soon after.
    await signedInWith([
      { title: "Escrever o relatório", estimate: 25, from: -40, to: -10 },
      { title: "Revisar a proposta", estimate: 30, from: 10, to: 40 },
    ]);
    await page.evaluate(() => (window.__sameDocument = true));

    const focus = await startFromPanel("Escrever o relatório");
    const digits = focus.getByRole("timer");
    await focus.getByTitle("Escrever o relatório").waitFor();
    await focus.getByText("restante").waitFor();
    // Outside its slot the task counts its estimate.
    assert.match(await digits.textContent(), /^00:2[45]$/);
    await cardShot(focus, "focus-01-countdown");

    const recorded = focus.waitForResponse(
      (r) => r.request().method() === "PATCH" && /\/tasks\//.test(r.url()),
    );
    const refetched = page.waitForResponse(
      (r) => r.request().method() === "GET" && new URL(r.url()).pathname === "/tasks/schedules",
    );
    await focus.getByRole("button", { name: "Marcar como concluída" }).click();
    assert.equal((await recorded).status(), 200);
    assert.equal((await serverTask("Escrever o relatório")).status, "Completed");

    // The planner hears of it: the day's list shows it done, and the panel fetches its tasks
    // again and drops it from the overdue ones.
    await listed("Escrever o relatório")
      .getByRole("button", { name: "Desmarcar como concluída" })
      .waitFor();
    await refetched;
    await row("Escrever o relatório").waitFor({ state: "detached" });
    assert.equal(await page.evaluate(() => window.__sameDocument), true, "no reload");

    await focus.getByText("próxima").waitFor();
    await focus.getByTitle("Revisar a proposta").waitFor();
    const startsIn = /^começa em (\d+) min$/.exec(await focus.getByText(/^começa /).textContent());
    assert.ok(startsIn && Number(startsIn[1]) >= 1 && Number(startsIn[1]) <= 10, startsIn?.[0]);
    await cardShot(focus, "focus-02-next");

    await focus.getByRole("button", { name: "Iniciar", exact: true }).click();
    await focus.getByTitle("Revisar a proposta").waitFor();
    await focus.getByText("restante").waitFor();
    assert.equal(await digits.textContent(), "00:30");
    const stored = JSON.parse(await focus.evaluate(() => localStorage.getItem("activeTaskData")));
    assert.equal(stored.id, (await serverTask("Revisar a proposta")).id);
    assert.equal(stored.status, "ToDo");
    await cardShot(focus, "focus-03-next-countdown");

    await clickToClose(focus, focus.getByRole("button", { name: "Fechar" }));
  });

  it("closes itself after a task done with nothing else planned today", async () => {
    await signedInWith([{ title: "Pagar o boleto", estimate: 15, from: -30, to: -15 }]);
    const focus = await startFromPanel("Pagar o boleto");
    await focus.getByTitle("Pagar o boleto").waitFor();
    await clickToClose(focus, focus.getByRole("button", { name: "Marcar como concluída" }));
    assert.equal((await serverTask("Pagar o boleto")).status, "Completed");
  });
});
