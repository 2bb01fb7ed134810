// The week grid with 1 000 entries in Chromium against the real server: how long the calendar view
// takes to draw the week, and how evenly frames come while a card is dragged across the grid for
// 3 s with the real (CDP) mouse. Figures only; nothing here is an assertion. Run through
// bench/run-ui-week-grid.
import { writeFileSync } from "node:fs";
import {
  api,
  freshEmail,
  launchBrowser,
  skipTour,
  startServer,
} from "../ui/e2e/harness.mjs";

const ENTRIES = 1000;
const TASKS = 700; // the rest are events of their own
// Open tasks left in the week before: the task panel lists them as overdue. The entries lie in
// the week after, so that how many of them have passed (and join the panel) does not depend on
// the day the benchmark runs.
const OVERDUE = 400;
const DAY_MS = 86_400_000;
const DRAG_MS = 3000;
const RUNS = Number(process.env.RUNS ?? 3);
// SLOWDOWN=1.5 has Chromium slow the page's main thread by that factor: a slower machine's margin.
const SLOWDOWN = Number(process.env.SLOWDOWN ?? 1);
const BUDGET = 1000 / 60;

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const share = (values, under) =>
  values.filter((value) => value < under).length / values.length;

/** This week's Sunday 00:00 in the browser's zone (São Paulo, three hours behind UTC). */
function sundayUtc() {
  const local = new Date(Date.now() - 3 * 3_600_000);
  return Date.UTC(
    local.getUTCFullYear(),
    local.getUTCMonth(),
    local.getUTCDate() - local.getUTCDay(),
    3,
  );
}

/**
 * Entry i of the week `weeks` from this one: spread over the seven days and the whole day, 15 to
 * 120 minutes long.
 */
function slotOf(index, weeks = 1) {
  const day = index % 7;
  const start = Math.floor(((index * 53) % (23 * 60)) / 5) * 5;
  const minutes = 15 + ((index * 29) % 8) * 15;
  const at = sundayUtc() + (weeks * 7 + day) * DAY_MS + start * 60_000;
  return {
    startTime: new Date(at).toISOString(),
    endTime: new Date(at + minutes * 60_000).toISOString(),
  };
}

// "page": one pointer move a frame from inside the page, hit-tested like a mouse's (the default);
// "cdp": the real mouse through the DevTools protocol, as fast as the browser takes its moves.
const MODE = process.env.MODE ?? "page";

/**
 * Where the pointer is `t` ms into the drag: back and forth over four days while it travels six
 * hours (down on even runs, up on odd ones, so the card stays on the grid run after run).
 */
function pointAt({ from, dx, dy, ms }, t) {
  return {
    x: from.x + Math.sin((t / 750) * Math.PI) * dx,
    y: from.y + (t / ms) * dy,
  };
}

/**
 * In the page: presses the card, then on every frame for `ms` moves the pointer along the path,
 * dispatching to the element under it as the browser would. Each frame's gap from the previous
 * one is kept, and its main-thread work: from its start to the first task after it has rendered,
 * which comes after React's render task.
 */
function dragInPage({ path, ms, id }) {
  const pointAt = (t) => ({
    x: path.from.x + Math.sin((t / 750) * Math.PI) * path.dx,
    y: path.from.y + (t / ms) * path.dy,
  });
  const pointer = (type, { x, y }) =>
    (document.elementFromPoint(x, y) ?? document.body).dispatchEvent(
      new PointerEvent(type, {
        bubbles: true,
        cancelable: true,
        clientX: x,
        clientY: y,
        button: 0,
        buttons: 1,
        pointerId: 1,
        isPrimary: true,
      }),
    );
  window.__lastPoint = path.from;
  // The day column the card is in. React builds the card anew in the column (or the band of
  // hours within it) that it enters; it is looked up again only then.
  let card = null;
  const columnOf = () => {
    if (!card?.isConnected)
      card = document.querySelector(`[data-card-id="${id}"]`);
    return card?.closest('[role="group"]');
  };
  pointer("pointerdown", path.from);
  return new Promise((done) => {
    const result = { intervals: [], works: [], dayChanges: [], moves: 0 };
    let first = null;
    let last = null;
    const tick = (now) => {
      if (first === null) first = now;
      if (last !== null) result.intervals.push(now - last);
      last = now;
      const channel = new MessageChannel();
      const column = columnOf();
      channel.port1.onmessage = () => {
        result.works.push(performance.now() - now);
        result.dayChanges.push(columnOf() !== column);
      };
      channel.port2.postMessage(0);
      if (now - first >= ms) {
        setTimeout(() => done(result), 50);
        return;
      }
      window.__lastPoint = pointAt(now - first);
      pointer("pointermove", window.__lastPoint);
      result.moves++;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

function releaseInPage() {
  const { x, y } = window.__lastPoint;
  (document.elementFromPoint(x, y) ?? document.body).dispatchEvent(
    new PointerEvent("pointerup", {
      bubbles: true,
      cancelable: true,
      clientX: x,
      clientY: y,
      button: 0,
      pointerId: 1,
      isPrimary: true,
    }),
  );
}

/** The same path with the real mouse, timing frames in the page meanwhile. */
async function dragWithMouse(page, path) {
  await page.evaluate(() => {
    const state = { running: true, intervals: [], works: [], last: null };
    window.__frames = state;
    const tick = (now) => {
      if (state.last !== null) state.intervals.push(now - state.last);
      state.last = now;
      const channel = new MessageChannel();
      channel.port1.onmessage = () => state.works.push(performance.now() - now);
      channel.port2.postMessage(0);
      if (state.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.mouse.move(path.from.x, path.from.y);
  await page.mouse.down();
  const started = Date.now();
  let moves = 0;
  while (Date.now() - started < DRAG_MS) {
    const { x, y } = pointAt(path, Date.now() - started);
    await page.mouse.move(x, y);
    moves++;
  }
  const frames = await page.evaluate(() => {
    window.__frames.running = false;
    return {
      intervals: window.__frames.intervals.slice(1),
      works: window.__frames.works.slice(1),
    };
  });
  return { ...frames, moves };
}

/**
 * With PROFILE=timeline or PROFILE=js, where the drag's time goes: the browser's own work by kind,
 * or JavaScript by function (self time); for looking into the figures, not part of them.
 */
async function startProfile(page) {
  if (!process.env.PROFILE) return null;
  const cdp = await page.context().newCDPSession(page);
  if (process.env.PROFILE === "js") {
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
  } else {
    await cdp.send("Tracing.start", {
      categories: "devtools.timeline,disabled-by-default-devtools.timeline",
      transferMode: "ReturnAsStream",
    });
  }
  return cdp;
}

async function printProfile(cdp) {
  if (!cdp) return;
  const totals = new Map();
  const add = (key, ms) => totals.set(key, (totals.get(key) ?? 0) + ms);
  if (process.env.PROFILE === "js") {
    const { profile } = await cdp.send("Profiler.stop");
    if (process.env.TRACE_FILE)
      writeFileSync(process.env.TRACE_FILE, JSON.stringify(profile));
    const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
    const parent = new Map();
    for (const node of profile.nodes)
      for (const child of node.children ?? []) parent.set(child, node.id);
    const nameOf = (id) => {
      const { functionName, url, lineNumber } = nodes.get(id).callFrame;
      return `${functionName || "(anonymous)"} ${url.split("/").pop()}:${lineNumber}`;
    };
    // TOTAL=1 counts each function with the functions it called, once per sample.
    profile.samples.forEach((id, i) => {
      const keys = new Set();
      for (
        let at = id;
        at !== undefined;
        at = process.env.TOTAL ? parent.get(at) : undefined
      )
        keys.add(nameOf(at));
      for (const key of keys) add(key, profile.timeDeltas[i] / 1000);
    });
  } else {
    const complete = new Promise((done) =>
      cdp.once("Tracing.tracingComplete", done),
    );
    await cdp.send("Tracing.end");
    const { stream } = await complete;
    let text = "";
    for (let chunk = { eof: false }; !chunk.eof;) {
      chunk = await cdp.send("IO.read", { handle: stream });
      text += chunk.data;
    }
    // TRACE_FILE keeps the whole trace (or the JavaScript profile), for looking at single frames.
    if (process.env.TRACE_FILE) writeFileSync(process.env.TRACE_FILE, text);
    const parsed = JSON.parse(text);
    for (const event of parsed.traceEvents ?? parsed) {
      if (event.ph === "X" && event.dur) add(event.name, event.dur / 1000);
    }
  }
  const top = [...totals]
    .sort((a, b) => b[1] - a[1])
    .slice(0, Number(process.env.TOP ?? 25));
  console.log(
    top
      .map(([name, ms]) => `  ${ms.toFixed(0).padStart(6)} ms  ${name}`)
      .join("\n"),
  );
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const email = freshEmail("bench");
  const password = "segredo1";
  await api(server.url, "POST", "/user", {
    body: { name: "Bench", email, password },
  });
  const { access_token: token, user } = await api(
    server.url,
    "POST",
    "/user/login",
    {
      body: { email, password },
    },
  );
  await api(server.url, "POST", "/user/onboarding/complete", {
    token,
    body: {
      dayStartTime: "08:00",
      dayEndTime: "22:00",
      routines: [],
      skipped: false,
    },
  });
  const groups = ["Trabalho", "Estudo", "Saúde", "Casa", "Pessoal"];
  // In batches: the server takes at most 500 items in one list.
  const inBatches = async (path, key, items) => {
    const answers = [];
    for (let at = 0; at < items.length; at += 250) {
      answers.push(
        ...(await api(server.url, "POST", path, {
          token,
          body: { [key]: items.slice(at, at + 250) },
        })),
      );
    }
    return answers;
  };
  const created = await inBatches(
    "/tasks",
    "tasks",
    Array.from({ length: TASKS + OVERDUE }, (_, i) => ({
      title: i < TASKS ? `Tarefa ${i}` : `Pendente ${i - TASKS}`,
      group: groups[i % groups.length],
      type: i % 9 === 0 ? "quick" : "standard",
      estimate: 30,
      status: i < TASKS && i % 11 === 0 ? "Completed" : "ToDo",
    })),
  );
  const ids = created.map((task) =>
    typeof task === "string" ? task : task.id,
  );
  await inBatches("/schedules/batch", "schedules", [
    ...Array.from({ length: ENTRIES }, (_, i) =>
      i < TASKS
        ? { taskId: ids[i], ...slotOf(i) }
        : {
            title: `Evento ${i}`,
            type: groups[i % groups.length],
            ...slotOf(i),
          },
    ),
    ...Array.from({ length: OVERDUE }, (_, i) => ({
      taskId: ids[TASKS + i],
      ...slotOf(i, -1),
    })),
  ]);

  const page = await browser.context.newPage();
  // A new user's guided tour would stand over the grid the benchmark drags on.
  await skipTour(page, user.id);
  if (SLOWDOWN !== 1) {
    const devtools = await page.context().newCDPSession(page);
    await devtools.send("Emulation.setCPUThrottlingRate", { rate: SLOWDOWN });
  }
  await page.setViewportSize({ width: 1280, height: 1600 });
  // A thousand entries on a busy machine: the first load takes a while.
  page.setDefaultTimeout(120_000);
  await page.goto(server.url + "/");
  await page.getByRole("button", { name: "Começar", exact: true }).click();
  await page.getByRole("textbox", { name: "E-mail" }).fill(email);
  await page.getByLabel("Senha", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Entrar", exact: true }).click();
  await page.getByRole("complementary", { name: "Tarefas" }).waitFor();
  await page
    .getByRole("listitem", { name: "Pendente 1", exact: true })
    .waitFor({ state: "attached" })
    .catch(() => {});

  const results = {
    draw: [],
    frames: [],
    intervals: [],
    works: [],
    dayChanges: [],
    updates: [],
  };
  let dragged = null;
  for (let run = 0; run < RUNS; run++) {
    // The week drawn from scratch: the click on the next week (the grid opens on the current one)
    // to the frame that shows every card.
    await page.getByRole("button", { name: "Visualização em lista" }).click();
    await page.getByTestId("week-grid").waitFor({ state: "detached" });
    await page
      .getByRole("button", { name: "Visualização em calendário" })
      .click();
    await page.getByTestId("week-grid").waitFor();
    const clicked = await page.evaluate(
      (count) =>
        new Promise((done) => {
          const button = document.querySelector(
            'button[aria-label="Próxima semana"]',
          );
          const start = performance.now();
          button.click();
          const check = () => {
            if (document.querySelectorAll("[data-card-id]").length >= count) {
              requestAnimationFrame(() =>
                setTimeout(() => done(performance.now() - start), 0),
              );
            } else requestAnimationFrame(check);
          };
          check();
        }),
      ENTRIES,
    );
    results.draw.push(clicked);

    const grid = await page.getByTestId("week-grid").boundingBox();
    // The widest task card of Wednesday's early hours, the same one in every run: two days
    // either way stay in the shown week, and nothing covers the point pressed.
    dragged ??= await page.evaluate(() => {
      const wednesday = document.querySelectorAll(
        '[data-testid="week-grid"] > [role="group"]',
      )[3];
      const early = [...wednesday.querySelectorAll("[data-card-id]")].filter(
        (card) => {
          const { top } = card.getBoundingClientRect();
          const dayTop = wednesday.getBoundingClientRect().top;
          return (
            top - dayTop >= 96 &&
            top - dayTop <= 240 &&
            card.ariaLabel.startsWith("Tarefa")
          );
        },
      );
      early.sort(
        (a, b) =>
          b.getBoundingClientRect().width - a.getBoundingClientRect().width,
      );
      return early[0].dataset.cardId;
    });
    const box = await page.locator(`[data-card-id="${dragged}"]`).boundingBox();
    const from = {
      x: box.x + box.width / 2,
      y: box.y + Math.min(8, box.height / 2),
    };
    const path = {
      from,
      dx: (grid.width / 8) * 2,
      dy: run % 2 === 0 ? 288 : -288,
      ms: DRAG_MS,
    };

    // The move is saved once the card is let go (or the pointer leaves the calendar).
    const moved = page.waitForResponse((r) => r.request().method() === "PUT", {
      timeout: 30_000,
    });
    const profiling = await startProfile(page);
    const frames =
      MODE === "cdp"
        ? await dragWithMouse(page, path)
        : await page.evaluate(dragInPage, { path, ms: DRAG_MS, id: dragged });
    await printProfile(profiling);
    if (MODE === "cdp") await page.mouse.up();
    else await page.evaluate(releaseInPage);
    await moved;
    results.intervals.push(...frames.intervals);
    results.works.push(...frames.works);
    results.dayChanges.push(...(frames.dayChanges ?? []));
    results.frames.push(frames.intervals.length);
    results.updates.push(frames.moves);
  }

  const pct = (value) => `${(value * 100).toFixed(1)} %`;
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(
    `entries: ${ENTRIES} in one week, runs: ${RUNS}, drag: ${DRAG_MS} ms per run, pointer: ${MODE}`,
  );
  console.log(
    `calendar view drawn (click to painted), median: ${ms(median(results.draw))}`,
  );
  console.log(
    `frames while dragging: ${results.frames.join(" + ")}, pointer moves: ${results.updates.join(" + ")}`,
  );
  console.log(
    `frames whose work fit in 16.7 ms: ${pct(share(results.works, BUDGET))} (median ${ms(median(results.works))}, worst ${ms(Math.max(...results.works))})`,
  );
  // Frames in which the card entered another day column, where the grid lays out two columns.
  if (results.dayChanges.length === results.works.length) {
    const split = (changed) =>
      results.works.filter((_, i) => results.dayChanges[i] === changed);
    for (const [label, works] of [
      ["entering another day", split(true)],
      ["within a day", split(false)],
    ]) {
      console.log(
        `  ${label}: ${works.length} frames, ${pct(share(works, BUDGET))} fit (median ${ms(median(works))})`,
      );
    }
  }
  // A gap is one vsync (16.7 ms, give or take the timer's jitter) unless a frame was missed.
  console.log(
    `frames shown on the next vsync (gap under 25 ms): ${pct(share(results.intervals, 25))} (worst gap ${ms(Math.max(...results.intervals))})`,
  );
} finally {
  await browser.close();
  await server.stop();
}
