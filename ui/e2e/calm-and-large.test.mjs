// Calm and large, in Chromium against the real server: with the system's "reduce motion" the
// guided tour and the week grid stand still, and at 200 % zoom the planner, the settings and the
// focus window keep everything in view. The zoomed screens are saved as zoom-200-*.png beside
// the suite's other screenshots, to be looked at.
// The browser runs in a zone where it is early afternoon now, so "today" has room at any hour.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { middayZone, minutesFromNow } from "../../tests/support/midday-zone.mjs";
import {
  api,
  browserSuite,
  freshEmail,
  onboardedUser,
  screenshot,
  signInThroughPage,
  titled,
} from "./harness.mjs";

let server;
let page;

const button = (name) => page.getByRole("button", { name, exact: true });
const panel = () => page.getByRole("complementary", { name: "Tarefas" });

/** How many animations run now on elements that match `selector`, or inside them. */
const animationsIn = (selector) =>
  page.evaluate(
    (selector) =>
      document
        .getAnimations()
        .filter((animation) => animation.playState === "running")
        .filter((animation) => animation.effect?.target?.closest?.(selector)).length,
    selector,
  );

/** Whether the same page moves with motion allowed and stands still once less is asked for. */
async function stillOnlyWhenAsked(selector) {
  await page.emulateMedia({ reducedMotion: "no-preference" });
  await page.waitForFunction(
    (selector) =>
      document.getAnimations().some((animation) => animation.effect?.target?.closest?.(selector)),
    selector,
  );
  assert.ok((await animationsIn(selector)) > 0, `${selector} moves with motion allowed`);
  await page.emulateMedia({ reducedMotion: "reduce" });
  assert.equal(await animationsIn(selector), 0, `${selector} stands still`);
}

/** A signed-up, onboarded user with `tasks` around now, signed in on the planner. */
async function signedInWith(tasks = []) {
  const account = await onboardedUser(server.url, page, {
    name: "Caio",
    routines: [{ name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" }],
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

describe("with less motion asked for", () => {
  const suite = browserSuite({ timezoneId: middayZone() });
  beforeEach(() => ({ server, page } = suite));

  it("the guided tour stands still", async () => {
    const email = freshEmail("lia");
    await api(server.url, "POST", "/user", { body: { name: "Lia", email, password: "segredo1" } });
    await signInThroughPage(page, server.url, { email, password: "segredo1" });
    await page.getByRole("heading", { name: "Quando começa e termina seu dia?" }).waitFor();
    await button("Continuar").click();
    await button("Concluir").click();
    await panel().waitFor();
    await button("Menu").click();
    await page.getByRole("dialog", { name: "Comece esvaziando a mente", exact: true }).waitFor();
    await stillOnlyWhenAsked("[data-tour-overlay], .tour-bubble, .tour-arrow, .tour-halo-ring");
  });

  it("the week grid's loading blocks stand still", async () => {
    // The planner opens on the week, whose tasks and Google link never answer: the grid keeps
    // its loading blocks.
    await page.addInitScript(() => localStorage.setItem("calendar_view_mode", "grid"));
    await page.route(/\/tasks\/schedules(\?|$)/, () => {});
    await page.route(/\/schedules\/google\/status$/, () => {});
    const account = await onboardedUser(server.url, page, { name: "Caio" });
    await signInThroughPage(page, server.url, account);
    await page.getByTestId("loading-block").first().waitFor();
    await stillOnlyWhenAsked('[data-testid="loading-block"]');
  });
});

describe("at 200 % zoom", () => {
  // A 1920 × 1200 window: 960 × 600 CSS pixels at twice the size.
  const suite = browserSuite({
    timezoneId: middayZone(),
    zoom: 2,
    viewport: { width: 960, height: 600 },
  });
  beforeEach(() => ({ server, page } = suite));

  /** Elements whose text is cut by their own box (clipped or spilling), by tag and text. */
  const cutTexts = (target) =>
    target.evaluate(() =>
      [...document.querySelectorAll("button, h1, h2, h3, label, p, [role=menuitem]")]
        .filter((element) => element.checkVisibility())
        .filter((element) => !element.matches(".truncate, [class*=text-ellipsis]"))
        .filter((element) => element.scrollWidth > element.clientWidth + 1)
        .map((element) => `${element.tagName.toLowerCase()}: ${element.textContent.trim()}`),
    );

  it("keeps the planner, its menu and the settings whole", async () => {
    await signedInWith([
      { title: "Reunião de equipe", from: -90, to: -30 },
      { title: "Escrever o relatório", from: 30, to: 90 },
    ]);
    await page
      .getByTestId("day-list")
      .getByRole("listitem", { name: titled("Escrever o relatório") })
      .waitFor();
    await screenshot(page, "zoom-200-planner-list");
    assert.deepEqual(await cutTexts(page), []);

    await button("Visualização em calendário").click();
    await page.getByTestId("week-grid").waitFor();
    await screenshot(page, "zoom-200-planner-grid");

    await button("Menu").click();
    await page.getByRole("menu", { name: "Menu" }).waitFor();
    await screenshot(page, "zoom-200-planner-menu");
    assert.deepEqual(await cutTexts(page), []);
    await page.getByRole("menuitem", { name: "Configurações", exact: true }).click();
    const settings = page.getByRole("dialog", { name: "Configurações" });
    await settings.getByText("Janela do dia", { exact: true }).waitFor();
    await screenshot(page, "zoom-200-settings");
    assert.deepEqual(await cutTexts(page), []);
    // Every control of the dialog can be reached: its last button scrolls into view.
    const save = settings.getByRole("button", { name: "Salvar" });
    await save.scrollIntoViewIfNeeded();
    assert.ok(await save.isVisible());
  });

  it("keeps the focus window's card whole", async () => {
    await signedInWith([{ title: "Escrever o relatório", from: -40, to: -10 }]);
    const row = panel().getByRole("listitem", { name: "Escrever o relatório", exact: true });
    await row.hover();
    const opened = page.waitForEvent("popup");
    await row.getByRole("button", { name: "Iniciar tarefa" }).click();
    const focus = await opened;
    await focus.waitForLoadState();
    // The window keeps its usual size in CSS pixels, twice as many on the screen.
    await focus.setViewportSize({ width: 330, height: 360 });
    await focus.getByRole("timer").waitFor();
    await screenshot(focus, "zoom-200-focus-window");
    assert.deepEqual(await cutTexts(focus), []);
  });
});
