// What the web end-to-end suite stands on: the real server serving the web build, Google's
// stand-in, and Debian's Chromium driven through playwright-core.
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, afterEach, before, beforeEach } from "node:test";
import { chromium } from "playwright-core";
import { requireFile, startProgram, startVelmiranoServer } from "../../tests/support/programs.mjs";

const repoRoot = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");

export const settings = {
  serverBinary: process.env.VELMIRANO_SERVER_BIN ?? join(repoRoot, "build/server/velmirano-server"),
  fakeGoogleBinary:
    process.env.VELMIRANO_FAKE_GOOGLE_BIN ?? join(repoRoot, "build/server/tests/fake-google"),
  // A web build whose API base is its own origin (built with VITE_API_URL=/).
  uiDir: process.env.VELMIRANO_E2E_UI_DIR,
  artifacts: process.env.VELMIRANO_E2E_ARTIFACTS ?? join(repoRoot, "tests/artifacts/e2e-web"),
  chromium: process.env.VELMIRANO_CHROMIUM ?? "/usr/bin/chromium",
};

const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/** Google's stand-in; its output names the server options that point at it. */
async function startFakeGoogle() {
  requireFile(settings.fakeGoogleBinary, "fake-google");
  const fake = await startProgram(settings.fakeGoogleBinary, [], /\n--\n/);
  const lines = fake.output.split("\n");
  return {
    serverArgs: lines.slice(1, lines.indexOf("--")),
    url: /listening on (\S+)/.exec(lines[0])?.[1],
    async stop() {
      fake.child.stdin.end(); // it serves until its input closes
      await fake.ended;
    },
  };
}

/**
 * The real server on a free loopback port, serving the web build, wired to a fake Google whose
 * address (`googleUrl`) takes its switches and calendars at "/_control".
 */
export async function startServer() {
  requireFile(settings.uiDir && join(settings.uiDir, "index.html"), "the web build");
  const google = await startFakeGoogle();
  try {
    const server = await startVelmiranoServer(settings.serverBinary, [
      ...["--ui-dir", settings.uiDir],
      ...google.serverArgs,
    ]);
    return {
      url: server.url,
      googleUrl: google.url,
      async stop() {
        await server.stop();
        await google.stop();
      },
    };
  } catch (error) {
    await google.stop();
    throw error;
  }
}

/**
 * Chromium with a fresh profile of its own, in São Paulo's time zone unless a suite needs
 * another (for instance one where it is mid-morning now, so that today has room to plan).
 * `zoom` stands for the browser's zoom: each CSS pixel takes `zoom` screen pixels.
 */
export async function launchBrowser({ timezoneId = "America/Sao_Paulo", zoom = 1 } = {}) {
  requireFile(settings.chromium, "Chromium");
  const profile = await mkdtemp(join(tmpdir(), "velmirano-e2e-chromium-"));
  // No speculative connections: the fake Google answers one connection at a time, and an idle
  // preconnected socket would hold it while the server waits for its token answer.
  await mkdir(join(profile, "Default"));
  await writeFile(
    join(profile, "Default", "Preferences"),
    JSON.stringify({ net: { network_prediction_options: 2 } }),
  );
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: settings.chromium,
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 800 },
    deviceScaleFactor: zoom,
    locale: "pt-BR",
    timezoneId,
  });
  context.setDefaultTimeout(15_000);
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/** Saves what the page shows now, with finite animations run to their end. */
export async function screenshot(page, name) {
  await mkdir(settings.artifacts, { recursive: true });
  await page.screenshot({ path: join(settings.artifacts, `${name}.png`), animations: "disabled" });
}

/**
 * Matches an entry of the week grid or the day list by its title: the name a screen reader
 * speaks goes on with the day, the times and the category ("Reunião, quarta, 14:00 a 15:30, …").
 */
export const titled = (title) => new RegExp(`^${title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}, `);

/** One JSON request to the server, for setting up accounts the way another client would. */
export async function api(baseUrl, method, path, { body, token } = {}) {
  const response = await fetch(baseUrl + path, {
    method,
    headers: {
      ...(body === undefined ? {} : { "Content-Type": "application/json" }),
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const data = await response.json().catch(() => null);
  if (!response.ok) throw new Error(`${method} ${path} answered ${response.status}`);
  return data;
}

let accounts = 0;

/** A fresh e-mail address, unique across runs. */
export function freshEmail(name) {
  return `${name}.${process.pid}.${++accounts}.${Date.now()}@velmirano.test`;
}

/**
 * Marks the guided tour as taken for `userId` in this tab before the app's scripts run, on every
 * load: for suites about other screens, which a first-time user's tour would cover.
 */
export async function skipTour(page, userId) {
  await page.addInitScript(
    (id) => window.localStorage.setItem(`calendar_tour_completed_v1:${id}`, "true"),
    userId,
  );
}

/**
 * The hooks of a suite: one server and one browser for the file, a fresh page for each test,
 * whose local storage (the web build's credentials) is cleared after it so the next test starts
 * signed out. The returned object holds the current `server`, `browser` and `page`.
 */
export function browserSuite({ timezoneId, viewport, zoom } = {}) {
  const suite = { server: null, browser: null, page: null };
  before(async () => {
    suite.server = await startServer();
    suite.browser = await launchBrowser({ timezoneId, zoom });
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.stop().catch(() => {});
  });
  beforeEach(async () => {
    suite.page = await suite.browser.context.newPage();
    if (viewport) await suite.page.setViewportSize(viewport);
  });
  afterEach(async () => {
    await suite.page.evaluate(() => localStorage.clear()).catch(() => {});
    await suite.page.close();
  });
  return suite;
}

/** The answer to the page's next `method` request whose path matches `pathPattern`. */
export function responseTo(page, method, pathPattern) {
  return page.waitForResponse(
    (response) =>
      response.request().method() === method && pathPattern.test(new URL(response.url()).pathname),
  );
}

/**
 * Clicks what closes the page it is on, and waits for the page to close. The page may close
 * before the click's own bookkeeping ends, which then reports the page gone: that is the
 * expected outcome here, not a failure.
 */
export async function clickToClose(page, locator) {
  const closed = page.waitForEvent("close");
  await locator.click().catch((error) => {
    if (!page.isClosed()) throw error;
  });
  await closed;
}

/**
 * A new user, signed up and through onboarding with the given day and pauses, holding `tasks`
 * ("ToDo" unless they say otherwise; one with a `schedule` of start and end is also placed
 * there), and with the guided tour taken in `page`. Returns the account and the created tasks.
 */
export async function onboardedUser(
  serverUrl,
  page,
  { name = "Caio", day = ["08:00", "22:00"], routines = [], tasks = [] } = {},
) {
  const email = freshEmail(name.toLowerCase());
  const password = "segredo1";
  await api(serverUrl, "POST", "/user", { body: { name, email, password } });
  const session = await api(serverUrl, "POST", "/user/login", { body: { email, password } });
  await skipTour(page, session.user.id);
  const token = session.access_token;
  await api(serverUrl, "POST", "/user/onboarding/complete", {
    token,
    body: { dayStartTime: day[0], dayEndTime: day[1], routines, skipped: false },
  });
  let created = [];
  if (tasks.length > 0) {
    created = await api(serverUrl, "POST", "/tasks", {
      token,
      body: { tasks: tasks.map(({ schedule: _s, ...task }) => ({ status: "ToDo", ...task })) },
    });
    for (const [index, { schedule }] of tasks.entries()) {
      if (!schedule) continue;
      await api(serverUrl, "POST", "/schedules", {
        token,
        body: { taskId: created[index].id, ...schedule },
      });
    }
  }
  return { email, password, token, id: session.user.id, created };
}

/** Signs `account` in through the web build's welcome screen. */
export async function signInThroughPage(page, serverUrl, { email, password }) {
  await page.goto(serverUrl + "/");
  await page.getByRole("button", { name: "Começar", exact: true }).click();
  await page.getByRole("textbox", { name: "E-mail" }).fill(email);
  await page.getByLabel("Senha", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Entrar", exact: true }).click();
}
