// A person meets the web build the way the desktop app shows it: served by the real server,
// talking to it, in Chromium. Each test starts signed out in a new tab.
import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { api, browserSuite, freshEmail, screenshot } from "./harness.mjs";

let server;
let page;

const wizard = () => page.getByRole("dialog", { name: "Boas-vindas ao Velmirano" });
const heading = (name) => page.getByRole("heading", { name, exact: true });
const button = (name) => page.getByRole("button", { name, exact: true });
// The planner's task panel: what a signed-in user lands on.
const plannerPage = () => page.getByRole("complementary", { name: "Tarefas" });

/** Resolves with the first answer to `method path` that the page receives from now on. */
function answerTo(method, path) {
  return page.waitForResponse(
    (response) =>
      response.request().method() === method && new URL(response.url()).pathname === path,
  );
}

/** An account made outside the UI, optionally with its onboarding already done. */
async function existingAccount({ onboarded }) {
  const email = freshEmail("rui");
  const password = "segredo1";
  await api(server.url, "POST", "/user", { body: { name: "Rui", email, password } });
  const session = await api(server.url, "POST", "/user/login", { body: { email, password } });
  if (onboarded) {
    await api(server.url, "POST", "/user/onboarding/complete", {
      token: session.access_token,
      body: { dayStartTime: "08:00", dayEndTime: "18:00", routines: [], skipped: false },
    });
  }
  return { email, password, id: session.user.id };
}

async function openSignIn() {
  await page.goto(server.url + "/");
  await heading("Bem-vindo(a) ao Velmirano").waitFor();
  await button("Começar").click(); // waits until the greeting lets it be pressed
  await heading("Bem-vindo(a)").waitFor();
}

const suite = browserSuite();
beforeEach(() => ({ server, page } = suite));

describe("a new user", () => {
  it("goes from / through the wizard to the signed-in page, and stays signed in", async () => {
    await page.goto(server.url + "/");
    await heading("Bem-vindo(a) ao Velmirano").waitFor();
    assert.equal(new URL(page.url()).pathname, "/calendar");
    await button("Começar").waitFor({ state: "visible" });
    await page.waitForFunction(() => !document.querySelector("button[disabled]"));
    await screenshot(page, "01-welcome");

    await button("Começar").click();
    await heading("Bem-vindo(a)").waitFor();
    await screenshot(page, "02-sign-in");

    await button("Novo aqui? Criar conta").click();
    await heading("Crie sua conta").waitFor();
    const email = freshEmail("ana");
    await page.getByRole("textbox", { name: "Nome (opcional)" }).fill("Ana");
    await page.getByRole("textbox", { name: "E-mail" }).fill(email);
    await page.getByLabel("Senha", { exact: true }).fill("segredo1");
    await screenshot(page, "03-sign-up");

    const registered = answerTo("POST", "/user");
    const signedIn = answerTo("POST", "/user/login");
    await button("Criar conta").click();
    assert.equal((await registered).status(), 201);
    const login = await signedIn;
    assert.equal(login.status(), 200);
    const { user } = await login.json();

    await heading("Quando começa e termina seu dia?").waitFor();
    const dayStart = page.getByRole("group", { name: "Início do dia" });
    await dayStart.getByRole("button", { name: "Hora 07" }).click();
    await page.getByRole("listbox", { name: "Horas" }).waitFor();
    await screenshot(page, "04-day-hour-list");
    await page.getByRole("option", { name: "08", exact: true }).click();
    await dayStart.getByRole("button", { name: "Hora 08" }).waitFor();
    await screenshot(page, "04-day");

    await button("Continuar").click();
    await heading("Intervalos de pausa").waitFor();
    await button("+ Adicionar pausa").click();
    await page.getByRole("textbox", { name: "Nome da pausa" }).nth(1).fill("Caminhada");
    await screenshot(page, "05-pauses");

    const completed = answerTo("POST", "/user/onboarding/complete");
    await button("Concluir").click();
    const answer = await completed;
    assert.equal(answer.status(), 200);
    assert.deepEqual(answer.request().postDataJSON(), {
      dayStartTime: "08:00",
      dayEndTime: "23:00",
      routines: [
        { name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" },
        { name: "Caminhada", startTime: "14:00", endTime: "14:30", kind: "blocked" },
      ],
      skipped: false,
    });

    await plannerPage().waitFor();
    await wizard().waitFor({ state: "detached" });
    await screenshot(page, "06-signed-in");

    const profile = answerTo("GET", `/user/${user.id}`);
    await page.reload();
    await plannerPage().waitFor();
    // The profile, which would bring the wizard back, has arrived.
    assert.equal((await profile).status(), 200);
    assert.equal(await wizard().count(), 0);

    await button("Menu").click();
    await page.getByRole("menuitem", { name: "Sair" }).click();
    await heading("Bem-vindo(a) ao Velmirano").waitFor();
  });
});

describe("signing in", () => {
  it("shows the server's message for a wrong password and keeps the typed e-mail", async () => {
    const account = await existingAccount({ onboarded: true });
    await openSignIn();
    const emailField = page.getByRole("textbox", { name: "E-mail" });
    await emailField.fill(account.email);
    await page.getByLabel("Senha", { exact: true }).fill("errada");

    const refused = answerTo("POST", "/user/login");
    await page.getByLabel("Senha", { exact: true }).press("Enter");
    const answer = await refused;
    assert.equal(answer.status(), 401);
    const { message } = await answer.json();

    const alert = wizard().getByRole("alert");
    await alert.waitFor();
    assert.equal(await alert.textContent(), message);
    assert.equal(await emailField.inputValue(), account.email);
    await screenshot(page, "07-wrong-password");
  });

  it("takes a returning user who finished the onboarding straight to the signed-in page", async () => {
    const account = await existingAccount({ onboarded: true });
    await openSignIn();
    await page.getByRole("textbox", { name: "E-mail" }).fill(account.email);
    await page.getByLabel("Senha", { exact: true }).fill(account.password);

    const profile = answerTo("GET", `/user/${account.id}`);
    await button("Entrar").click();
    await plannerPage().waitFor();
    assert.equal((await profile).status(), 200);
    await wizard().waitFor({ state: "detached" });
    assert.equal(await heading("Quando começa e termina seu dia?").count(), 0);
  });

  it("signs in with Google in the browser's other tab, then asks for the day", async () => {
    await openSignIn();
    const consentTab = suite.browser.context.waitForEvent("page");
    await button("Continuar com Google").click();
    await button("Conectando…").waitFor();

    const tab = await consentTab;
    await tab.getByRole("heading", { name: "Login concluído!" }).waitFor();
    await tab.getByText("Sua conta Google foi autenticada com sucesso.").waitFor();
    await screenshot(tab, "08-google-callback-success");
    await tab.close();

    await heading("Quando começa e termina seu dia?").waitFor();
  });
});

describe("the Google callback page", () => {
  it("explains an expired session and leads back to the app", async () => {
    await page.goto(server.url + "/google-callback?error=invalid_state");
    await heading("Erro na Conexão").waitFor();
    await page.getByText("Erro: Sessão expirada", { exact: true }).waitFor();
    await screenshot(page, "09-google-callback-error");

    await button("Voltar para o App").click();
    await page.waitForURL((url) => url.pathname === "/calendar");
    await heading("Bem-vindo(a) ao Velmirano").waitFor();
  });
});

describe("the focus window's page", () => {
  it("shows neither the wizard nor the main window's drag strip, even signed out", async () => {
    await page.goto(server.url + "/task-window");
    await page.locator("[data-task-window]").waitFor({ state: "attached" });
    assert.equal(await wizard().count(), 0);
    // Its own title bar is the only place that moves the focus window.
    assert.equal(await page.locator("[data-window-drag]:not([data-task-window] *)").count(), 0);
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(background, "rgba(0, 0, 0, 0)");
  });
});
