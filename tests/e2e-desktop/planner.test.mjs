// The planner page in the desktop app: after signing up, a quick add lands on the server. The app
// is the build's velmirano-e2e-session program, whose backend is a loopback port this test serves.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { waitForAppGone } from "./processes.mjs";
import { signUp } from "./sign-up.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { pressIn, running, windowNamed, xdotool } from "./x11.mjs";

const programs = join(process.env.VELMIRANO_BUILD_DIR ?? "", "tests/e2e-desktop");
const app = join(programs, "velmirano-e2e-session");
const artifacts = fileURLToPath(new URL("../artifacts/e2e-desktop", import.meta.url));

const PANEL = `//aside[@aria-label="Tarefas"]`;

let server;
let home;
let driver;
let session;

/** The signed-in user's tasks as the server holds them. */
async function serverTasks() {
  const auth = await session.invoke("get_auth_data");
  assert.equal(auth.ok, true, auth.error);
  const answer = await fetch(`${server.url}/tasks`, {
    headers: { Authorization: `Bearer ${auth.value.token}` },
  });
  assert.equal(answer.status, 200);
  return answer.json();
}

before(async () => {
  const settings = JSON.parse(await readFile(join(programs, "e2e-settings.json"), "utf8"));
  server = await startVelmiranoServer(process.env.VELMIRANO_SERVER_BIN, [], {
    port: Number(new URL(settings.api).port),
  });
  home = await mkdtemp(join(tmpdir(), "velmirano-e2e-planner-"));
  await mkdir(join(home, "cache"));
  driver = await Driver.start({
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
    },
  });
  session = await Session.create(driver, app, ["--automation"]);
  await session.useMainWindow();
});

after(async () => {
  if (session) {
    const pid = Number(await xdotool("getwindowpid", await windowNamed("Velmirano")));
    await pressIn("Velmirano", "ctrl+q");
    await waitFor(() => !running(pid), { what: "the app to end" });
    await session.delete().catch(() => {});
    await waitForAppGone(pid);
  }
  await driver?.stop();
  await server?.stop();
  if (home) await rm(home, { recursive: true, force: true });
});

it("shows the planner after sign-up and a quick add lands on the server", async () => {
  await signUp(session, "Léo", `leo-${Date.now()}@example.com`);

  await session.click(`//button[@title="Criar nova tarefa"]`);
  await session.type(`//input[@aria-label="Nome da nova tarefa"]`, "Pagar a luz\uE007");
  await waitFor(async () => (await serverTasks()).some((task) => task.title === "Pagar a luz"), {
    what: "the quick-added task on the server",
  });
  await session.find(`${PANEL}//li[@aria-label="Pagar a luz"]`, "the new task's row");

  await mkdir(artifacts, { recursive: true });
  await writeFile(join(artifacts, "planner.png"), await session.screenshot());
});
