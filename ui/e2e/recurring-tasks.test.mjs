// Repeating tasks in Chromium against the real server: a task made to repeat every Monday and
// Wednesday at 09:00 from the panel's "Repetir", its occurrences on the week grid for three
// weeks, one completed, one moved, and the series moved to 08:30 from one occurrence on.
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

// A zone where it is midday now: "today" has room on both sides whatever the hour of the run.
const { zone: ZONE, offset: AHEAD } = zoneAtHour(12);
const HOUR = 3_600_000;
const TITLE = "Tomar remédio";

let server;
let page;
let account;

const grid = () => page.getByTestId("week-grid");
const calendar = () => page.getByRole("region", { name: "Calendário da semana" });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });
const eventMenu = () => page.getByRole("dialog", { name: `Ações de ${TITLE}` });
const dayColumn = (weekday) => grid().getByRole("group").nth(weekday);
const cardsOn = (weekday) => dayColumn(weekday).getByRole("button", { name: titled(TITLE) });
const answerTo = (method, pathPattern) => responseTo(page, method, pathPattern);

/** The local date `days` after this week's Sunday, in the browser's zone, as "YYYY-MM-DD". */
function weekDate(days) {
  const local = new Date(Date.now() + AHEAD * HOUR);
  const day = new Date(
    Date.UTC(
      local.getUTCFullYear(),
      local.getUTCMonth(),
      local.getUTCDate() - local.getUTCDay() + days,
    ),
  );
  return day.toISOString().slice(0, 10);
}

/** The wall-clock "HH:MM" of an instant in the browser's zone. */
const wallClock = (iso) =>
  new Date(new Date(iso).getTime() + AHEAD * HOUR).toISOString().slice(11, 16);

const occurrences = async () =>
  (await api(server.url, "GET", "/tasks/schedules", { token: account.token }))
    .filter((task) => task.seriesId)
    .sort((a, b) => a.occurrenceDate.localeCompare(b.occurrenceDate));
const occurrenceOn = async (date) => (await occurrences()).find((t) => t.occurrenceDate === date);

/** A card's menu, opened by a click on it. */
async function openMenu(card) {
  await card.click();
  await eventMenu().waitFor();
}

const suite = browserSuite({ timezoneId: ZONE, viewport: { width: 1280, height: 1600 } });
beforeEach(() => ({ server, page } = suite));

describe("repeating tasks", () => {
  it("repeat Mondays and Wednesdays at 09:00, and change from one occurrence on", async () => {
    account = await onboardedUser(server.url, page, {
      name: "Rita",
      tasks: [{ title: TITLE, group: "Saúde", type: "standard", estimate: 15 }],
    });
    await signInThroughPage(page, server.url, account);
    await panel().waitFor();
    await page.getByRole("button", { name: "Visualização em calendário" }).click();
    await calendar().waitFor();

    // "Repetir" on the row, then the custom editor, by keyboard where a person would type.
    const row = panel().getByRole("listitem", { name: TITLE, exact: true });
    await row.hover();
    await row.getByRole("button", { name: "Repetir" }).click();
    await page.getByRole("menuitem", { name: "Personalizar…" }).click();
    const editor = page.getByRole("dialog", { name: "Repetir" });
    await editor.waitFor();
    await editor.getByRole("combobox", { name: "Frequência" }).selectOption("WEEKLY");
    const days = editor.getByRole("group", { name: "Dias da semana" });
    for (const [name, wanted] of [
      ["segunda-feira", true],
      ["terça-feira", false],
      ["quarta-feira", true],
      ["quinta-feira", false],
      ["sexta-feira", false],
      ["sábado", false],
      ["domingo", false],
    ]) {
      const day = days.getByRole("button", { name, exact: true });
      if ((await day.getAttribute("aria-pressed")) !== String(wanted)) await day.click();
    }
    await editor.getByLabel("Horário").fill("09:00");
    await editor.getByText("Toda segunda e quarta às 09:00").waitFor();
    await screenshot(page, "recur-01-custom-editor");
    const created = answerTo("POST", /^\/series$/);
    await editor.getByRole("button", { name: "Salvar" }).click();
    assert.equal((await created).status(), 201);
    await row.waitFor({ state: "detached" });

    // Next week and the two after: one card on Monday and one on Wednesday, each marked.
    const nextWeek = calendar().getByRole("button", { name: "Próxima semana" });
    for (let week = 1; week <= 3; week++) {
      await nextWeek.click();
      await cardsOn(1).waitFor();
      await cardsOn(3).waitFor();
      assert.equal(await cardsOn(1).count(), 1);
      assert.equal(await cardsOn(3).count(), 1);
      for (const weekday of [0, 2, 4, 5, 6]) assert.equal(await cardsOn(weekday).count(), 0);
      await cardsOn(1).getByRole("img", { name: "Toda segunda e quarta às 09:00" }).waitFor();
      if (week === 1) await screenshot(page, "recur-02-next-week");
    }
    await calendar().getByRole("button", { name: "Hoje" }).click();
    await nextWeek.click();

    // Monday's done; Wednesday's at 10:00 for that day only.
    const monday = weekDate(8);
    const wednesday = weekDate(10);
    await openMenu(cardsOn(1));
    const completed = answerTo("PATCH", /^\/tasks\//);
    await eventMenu().getByRole("button", { name: "Marcar como concluído" }).click();
    assert.equal((await completed).status(), 200);

    const card = cardsOn(3);
    const box = await card.boundingBox();
    const grab = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const moved = answerTo("PUT", /^\/schedules\//);
    await page.mouse.move(grab.x, grab.y);
    await page.mouse.down();
    // The grid draws an hour in 48 px; a first small step starts the move.
    await page.mouse.move(grab.x, grab.y + 6, { steps: 2 });
    await page.mouse.move(grab.x, grab.y + 48, { steps: 8 });
    await page.mouse.up();
    assert.ok((await moved).ok());
    await screenshot(page, "recur-03-done-and-moved");

    // From the next Monday on, 08:30.
    const following = weekDate(15);
    await nextWeek.click();
    await openMenu(cardsOn(1));
    await eventMenu().getByRole("button", { name: "Repetir" }).click();
    await eventMenu().getByRole("menuitem", { name: "Personalizar…" }).click();
    await editor.getByLabel("Horário").fill("08:30");
    await editor.getByRole("button", { name: "Salvar" }).click();
    const scope = page.getByRole("dialog", { name: "Alterar repetição" });
    await scope.waitFor();
    await screenshot(page, "recur-04-scope-question");
    const changed = answerTo("PUT", /^\/series\//);
    await scope.getByRole("button", { name: "Esta e as próximas" }).click();
    assert.equal((await changed).status(), 200);
    await cardsOn(1).getByRole("img", { name: "Toda segunda e quarta às 08:30" }).waitFor();
    await screenshot(page, "recur-05-from-then-on");

    assert.equal((await occurrenceOn(monday)).status, "Completed");
    assert.equal(wallClock((await occurrenceOn(monday)).schedule.startDate), "09:00");
    assert.equal(wallClock((await occurrenceOn(wednesday)).schedule.startDate), "10:00");
    for (const task of (await occurrences()).filter((t) => t.occurrenceDate >= following)) {
      assert.equal(wallClock(task.schedule.startDate), "08:30", task.occurrenceDate);
    }
  });
});
