// The assistant panel with a long conversation, in Chromium against the real server: how long
// opening a 500-message conversation keeps the page busy, how evenly frames come while the
// reader scrolls upwards through it, and how long a keystroke in the message field takes to show.
// Figures only; nothing here is an assertion. Run through bench/run-ui-assistant.
import {
  api,
  freshEmail,
  launchBrowser,
  startServer,
} from "../ui/e2e/harness.mjs";

const MESSAGES = 500;
const RUNS = Number(process.env.RUNS ?? 5);

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[
    Math.min(values.length - 1, Math.floor(values.length * p))
  ];

const server = await startServer();
const browser = await launchBrowser();
try {
  const email = freshEmail("bench");
  const password = "segredo1";
  await api(server.url, "POST", "/user", {
    body: { name: "Bench", email, password },
  });
  const { access_token: token } = await api(server.url, "POST", "/user/login", {
    body: { email, password },
  });
  await api(server.url, "POST", "/user/onboarding/complete", {
    token,
    body: {
      dayStartTime: "08:00",
      dayEndTime: "22:00",
      routines: [],
      skipped: false,
    },
  });
  const { id } = await api(server.url, "POST", "/agent/conversations", {
    token,
  });
  for (let i = 1; i <= MESSAGES / 2; i++) {
    await api(server.url, "POST", `/agent/conversations/${id}/messages`, {
      token,
      body: {
        content: `tarefa número ${i}: ligar para o fornecedor ${i}`,
        previewMode: true,
      },
    });
  }

  const page = await browser.context.newPage();
  await page.goto(server.url + "/");
  await page.getByRole("button", { name: "Começar", exact: true }).click();
  await page.getByRole("textbox", { name: "E-mail" }).fill(email);
  await page.getByLabel("Senha", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Entrar", exact: true }).click();
  await page.getByRole("button", { name: "Menu", exact: true }).click();
  await page.getByRole("menuitem", { name: "Abrir painel do agente" }).click();
  const panel = page.getByRole("region", { name: "Assistente" });
  const log = panel.getByRole("log", { name: "Mensagens" });

  const results = {
    open: [],
    openLongest: [],
    frameP95: [],
    frameMax: [],
    slowFrames: [],
    key: [],
  };
  for (let run = 0; run < RUNS; run++) {
    await panel.getByRole("button", { name: "Nova conversa" }).click();
    await panel.getByText("Vamos nos organizar").waitFor();
    await panel.getByRole("button", { name: "Histórico de conversas" }).click();
    const row = panel
      .getByRole("navigation", { name: "Histórico de conversas" })
      .getByRole("listitem")
      .filter({ hasText: "Tarefa número 1" })
      .getByRole("button")
      .first();
    // Busy time: from the click until the page has painted the conversation's end and is idle.
    await page.evaluate(() => {
      window.__long = [];
      window.__observer?.disconnect();
      window.__observer = new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
          window.__long.push(entry.duration);
      });
      window.__observer.observe({ type: "longtask" });
    });
    const opened = page.waitForResponse((r) =>
      /\/agent\/conversations\/[^/]+$/.test(r.url()),
    );
    await row.click();
    const arrived = await (
      await opened
    )
      .finished()
      .then(() => page.evaluate(() => performance.now()));
    await log.getByText(`tarefa número ${MESSAGES / 2}: ligar`).waitFor();
    const painted = await page.evaluate(
      () =>
        new Promise((done) =>
          requestAnimationFrame(() =>
            setTimeout(() => done(performance.now()), 0),
          ),
        ),
    );
    results.open.push(painted - arrived);
    results.openLongest.push(
      Math.max(0, ...(await page.evaluate(() => window.__long))),
    );

    // Frames while the reader scrolls upwards, 80 px a frame for 4 s (earlier batches included).
    const frames = await page.evaluate(
      () =>
        new Promise((done) => {
          const list = document.querySelector(
            '[role="log"][aria-label="Mensagens"]',
          );
          const gaps = [];
          let last = performance.now();
          const until = last + 4000;
          const tick = (now) => {
            gaps.push(now - last);
            last = now;
            list.scrollTop -= 80;
            if (now < until && list.scrollTop > 0) requestAnimationFrame(tick);
            else done(gaps.slice(1));
          };
          requestAnimationFrame(tick);
        }),
    );
    results.frameP95.push(percentile(frames, 0.95));
    results.frameMax.push(Math.max(...frames));
    results.slowFrames.push(frames.filter((gap) => gap > 50).length);

    // A keystroke: from the key to the frame that shows it.
    const field = panel.getByRole("textbox", { name: "Mensagem para o Nivo" });
    await field.focus();
    const keyTimes = [];
    for (let i = 0; i < 20; i++) {
      keyTimes.push(
        await page.evaluate(
          () =>
            new Promise((done) => {
              const area = document.activeElement;
              const start = performance.now();
              area.addEventListener(
                "input",
                () =>
                  requestAnimationFrame(() => done(performance.now() - start)),
                { once: true },
              );
              area.dispatchEvent(new InputEvent("beforeinput", { data: "a" }));
              const setter = Object.getOwnPropertyDescriptor(
                HTMLTextAreaElement.prototype,
                "value",
              ).set;
              setter.call(area, area.value + "a");
              area.dispatchEvent(
                new InputEvent("input", { bubbles: true, data: "a" }),
              );
            }),
        ),
      );
    }
    results.key.push(median(keyTimes));
    await field.fill("");
  }
  const ms = (values) => `${median(values).toFixed(0)} ms`;
  console.log(`runs: ${RUNS}, messages: ${MESSAGES}`);
  console.log(`open (answer to painted end), median: ${ms(results.open)}`);
  console.log(`longest task while opening, median: ${ms(results.openLongest)}`);
  console.log(
    `scrolling up: frame gap p95 ${ms(results.frameP95)}, max ${ms(results.frameMax)}, frames over 50 ms ${median(results.slowFrames)}`,
  );
  console.log(
    `keystroke to frame, median: ${results.key.map((v) => v.toFixed(1)).join(" ")} → ${median(results.key).toFixed(1)} ms`,
  );
} finally {
  await browser.close();
  await server.stop();
}
