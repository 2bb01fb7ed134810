// The planner page in the desktop app: after signing up, a quick add lands on the server, and a
// task dragged with the real X pointer onto another category's group changes category there. The
// app is the build's velmirano-e2e-session program, whose backend is a loopback port this test
// serves.
import assert from "node:assert/strict";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { dragWithPointer } from "./pointer.mjs";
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

const row = (title) => `${PANEL}//li[@aria-label="${title}"]`;
const group = (name) => `${PANEL}//section[@aria-label="Grupo ${name}"]`;

/** A request to the server as the signed-in user, answered as JSON. */
async function call(method, path, body) {
  const auth = await session.invoke("get_auth_data");
  assert.equal(auth.ok, true, auth.error);
  const answer = await fetch(server.url + path, {
    method,
    headers: {
      Authorization: `Bearer ${auth.value.token}`,
      ...(body ? { "Content-Type": "application/json" } : {}),
    },
    body: body ? JSON.stringify(body) : undefined,
  });
  assert.ok(answer.ok, `${method} ${path} answered ${answer.status}`);
  return answer.json();
}

/** The signed-in user's tasks as the server holds them. */
const serverTasks = () => call("GET", "/tasks");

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

it("shows the planner after sign-up; a quick add lands on the server and a dragged task changes category", async () => {
  await signUp(session, "Léo", `leo-${Date.now()}@example.com`);

  await session.click(`//button[@title="Criar nova tarefa"]`);
  await session.type(`//input[@aria-label="Nome da nova tarefa"]`, "Pagar a luz\uE007");
  await waitFor(async () => (await serverTasks()).some((task) => task.title === "Pagar a luz"), {
    what: "the quick-added task on the server",
  });
  await session.find(row("Pagar a luz"), "the new task's row");

  await call("POST", "/tasks", {
    tasks: [
      { title: "Planilha", group: "Trabalho", type: "standard", estimate: 30 },
      { title: "Lavar roupa", group: "Casa", type: "quick", estimate: 5 },
    ],
  });
  await session.reload();
  await session.find(group("Casa"), "the Casa group in the panel");
  await dragWithPointer(session, await windowNamed("Velmirano"), row("Planilha"), group("Casa"), {
    nativeDrag: true,
  });
  const moved = await waitFor(
    async () => (await serverTasks()).find((task) => task.title === "Planilha" && task.group === "Casa"),
    { what: "the dragged task in Casa on the server" },
  );
  const house = (await serverTasks()).find((task) => task.title === "Lavar roupa");
  assert.equal(moved.categoryId, house.categoryId);
  await session.find(`${group("Casa")}//li[@aria-label="Planilha"]`, "the task's row under Casa");

  await mkdir(artifacts, { recursive: true });
  await writeFile(join(artifacts, "planner.png"), await session.screenshot());
});
