// The planner laid out at the window sizes people have (a small laptop, the common laptop, a
// desktop screen), in both views, with and without the assistant: nothing runs past the window's
// edge, and in a window too narrow for it the assistant opens over the planner with its own close.
// The focus window at its smallest still shows the title, the digits and the done button.
// The browser runs in a zone where it is early afternoon now, so today's tasks fit at any hour.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { middayZone, minutesFromNow } from "../../tests/support/midday-zone.mjs";
import { browserSuite, onboardedUser, screenshot, signInThroughPage, titled } from "./harness.mjs";

let server;
let page;

const button = (name) => page.getByRole("button", { name, exact: true });
const assistantColumn = () => page.getByRole("complementary", { name: "Painel do agente" });

const TASKS = [
  ["Preparar a apresentação do trimestre", 45, 20],
  ["Revisar relatório", 30, 80],
  ["Ligar para o banco", 15, 130],
].map(([title, estimate, from]) => ({
  title,
  estimate,
  group: "Trabalho",
  type: "standard",
  schedule: { startTime: minutesFromNow(from), endTime: minutesFromNow(from + estimate) },
}));
const BACKLOG = [{ title: "Comprar presente", estimate: 30, group: "Pessoal", type: "standard" }];

const SIZES = [
  // The desktop app's main window before a window manager maximises it.
  { width: 800, height: 600, assistant: "drawer" },
  { width: 1024, height: 640, assistant: "drawer" },
  { width: 1366, height: 768, assistant: "drawer" },
  { width: 1920, height: 1080, assistant: "beside" },
];

/**
 * What runs past the window's right edge where it can be seen (not clipped by a box inside the
 * window), and every scrolling box that scrolls sideways: none is expected.
 */
const overflowing = () =>
  page.evaluate(() => {
    const width = window.innerWidth;
    const clipped = (element) => {
      for (let box = element.parentElement; box; box = box.parentElement) {
        const style = getComputedStyle(box);
        if (style.overflowX !== "visible" && box.getBoundingClientRect().right <= width + 0.5) {
          return true;
        }
      }
      return false;
    };
    const found = [];
    for (const element of document.querySelectorAll("body *")) {
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      if (box.width === 0 || style.visibility === "hidden") continue;
      if (box.right > width + 0.5 && !clipped(element)) {
        found.push(`${element.tagName} "${element.textContent.slice(0, 40)}" ends at ${box.right}`);
      }
      const scrolls = style.overflowX === "auto" || style.overflowX === "scroll";
      if (scrolls && element.scrollWidth > element.clientWidth + 1) {
        found.push(`${element.tagName}.${element.className} scrolls sideways`);
      }
    }
    return found;
  });

async function insideWindow(locator, what) {
  const box = await locator.boundingBox();
  const { width, height } = page.viewportSize();
  assert.ok(
    box && box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
    `${what} at ${JSON.stringify(box)} in ${width} × ${height}`,
  );
}

const suite = browserSuite({ timezoneId: middayZone() });
beforeEach(() => ({ server, page } = suite));

describe("the planner's layout", () => {
  for (const size of SIZES) {
    const named = (name) => `layout-${size.width}x${size.height}-${name}`;
    it(`fits a ${size.width} × ${size.height} window in both views, the assistant ${size.assistant === "drawer" ? "over" : "beside"} it`, async () => {
      await page.setViewportSize(size);
      const account = await onboardedUser(server.url, page, { tasks: [...TASKS, ...BACKLOG] });
      await signInThroughPage(page, server.url, account);
      const panel = page.getByRole("complementary", { name: "Tarefas" });
      await panel.getByText("Comprar presente").waitFor();

      await page.getByTestId("day-list").getByText(TASKS[0].title).waitFor();
      assert.deepEqual(await overflowing(), []);
      await insideWindow(button("Menu"), "the menu's button");
      await screenshot(page, named("list"));

      await button("Visualização em calendário").click();
      await page.getByText(TASKS[0].title).first().waitFor();
      assert.deepEqual(await overflowing(), []);
      await insideWindow(button("Menu"), "the menu's button");
      await screenshot(page, named("grid"));

      await button("Visualização em lista").click();
      await button("Menu").click();
      await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();
      await page.getByRole("region", { name: "Assistente" }).waitFor();
      const column = await assistantColumn().boundingBox();
      const main = await page.getByRole("main").boundingBox();
      if (size.assistant === "drawer") {
        // Over the planner, which keeps its width under it.
        assert.ok(column.x < main.x + main.width, "the drawer lies over the planner");
        assert.equal(main.x + main.width, size.width);
      } else {
        assert.ok(main.x + main.width <= column.x + 0.5, "the column sits beside the planner");
        assert.deepEqual(await overflowing(), []);
      }
      const close = page.getByRole("region", { name: "Assistente" }).getByRole("button", {
        name: /^Fechar/,
      });
      await insideWindow(close, "the assistant's close");
      await screenshot(page, named("assistant"));
      await close.click();
      await assistantColumn().waitFor({ state: "detached" });
    });
  }

  it("folds the task panel into a button in a window narrower than that", async () => {
    await page.setViewportSize({ width: 720, height: 600 });
    const account = await onboardedUser(server.url, page, { tasks: BACKLOG });
    await signInThroughPage(page, server.url, account);
    const opener = button("Abrir painel de tarefas");
    await opener.waitFor();
    assert.equal(await page.getByRole("complementary", { name: "Tarefas" }).count(), 0);
    await opener.click();
    await page
      .getByRole("complementary", { name: "Tarefas" })
      .getByText("Comprar presente")
      .waitFor();
    await screenshot(page, "layout-720x600-task-drawer");
    await button("Fechar painel de tarefas").click();
    await page.getByRole("complementary", { name: "Tarefas" }).waitFor({ state: "detached" });
  });

  it("keeps the focus window's title, digits and done button in its smallest size", async () => {
    const account = await onboardedUser(server.url, page, { tasks: TASKS.slice(0, 1) });
    await signInThroughPage(page, server.url, account);
    const row = page
      .getByTestId("day-list")
      .getByRole("listitem", { name: titled(TASKS[0].title) });
    await row.hover();
    const opened = page.waitForEvent("popup");
    await row.getByRole("button", { name: "Iniciar tarefa" }).click();
    const focus = await opened;
    await focus.waitForLoadState();
    // The desktop window's minimum size.
    await focus.setViewportSize({ width: 280, height: 180 });
    const parts = [
      focus.getByTitle(TASKS[0].title),
      focus.getByRole("timer"),
      focus.getByRole("button", { name: "Marcar como concluída" }),
    ];
    for (const part of parts) {
      await part.waitFor();
      const box = await part.boundingBox();
      assert.ok(
        box.x >= 0 && box.y >= 0 && box.x + box.width <= 280 && box.y + box.height <= 180,
        `${part} at ${JSON.stringify(box)}`,
      );
    }
    await screenshot(focus, "layout-focus-280x180");
    await focus.close();
  });
});
