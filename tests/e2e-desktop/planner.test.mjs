// The planner page in the desktop app: after signing up, a quick add lands on the server, and a
// task dragged with the real X pointer onto another category's group changes category there. The
// app is the build's velmirano-e2e-session program, whose backend is a loopback port this test
// serves.
import assert from "node:assert/strict";
import { beforeEach, it } from "node:test";
import { appSuite, callApi, shoot } from "./app-suite.mjs";
import { dragWithPointer } from "./pointer.mjs";
import { signUp } from "./sign-up.mjs";
import { waitFor } from "./webdriver.mjs";
import { windowNamed } from "./x11.mjs";

const PANEL = `//aside[@aria-label="Tarefas"]`;

let server;
let session;

const row = (title) => `${PANEL}//li[@aria-label="${title}"]`;
const group = (name) => `${PANEL}//section[@aria-label="Grupo ${name}"]`;

/** A request to the server as the signed-in user, answered as JSON. */
async function call(method, path, body) {
  const auth = await session.invoke("get_auth_data");
  assert.equal(auth.ok, true, auth.error);
  return callApi(server, auth.value.token, method, path, body);
}

/** The signed-in user's tasks as the server holds them. */
const serverTasks = () => call("GET", "/tasks");

const suite = appSuite("planner");
beforeEach(() => ({ server, session } = suite));

it("shows the planner after sign-up; a quick add lands on the server and a dragged task changes category", async () => {
  await signUp(session, "Léo", `leo-${Date.now()}@example.com`);

  await session.click(`//button[@title="Criar nova tarefa"]`);
  await session.type(
    `//input[@aria-label="Nome da nova tarefa"]`,
    "Pagar a luz\uE007",
  );
  await waitFor(
    async () =>
      (await serverTasks()).some((task) => task.title === "Pagar a luz"),
    {
      what: "the quick-added task on the server",
    },
  );
  await session.find(row("Pagar a luz"), "the new task's row");

  await call("POST", "/tasks", {
    tasks: [
      { title: "Planilha", group: "Trabalho", type: "standard", estimate: 30 },
      { title: "Lavar roupa", group: "Casa", type: "quick", estimate: 5 },
    ],
  });
  await session.reload();
  await session.find(group("Casa"), "the Casa group in the panel");
  await dragWithPointer(
    session,
    await windowNamed("Velmirano"),
    row("Planilha"),
    group("Casa"),
    {
      nativeDrag: true,
    },
  );
  const moved = await waitFor(
    async () =>
      (await serverTasks()).find(
        (task) => task.title === "Planilha" && task.group === "Casa",
      ),
    { what: "the dragged task in Casa on the server" },
  );
  const house = (await serverTasks()).find(
    (task) => task.title === "Lavar roupa",
  );
  assert.equal(moved.categoryId, house.categoryId);
  await session.find(
    `${group("Casa")}//li[@aria-label="Planilha"]`,
    "the task's row under Casa",
  );

  await shoot(session, "planner");
});
