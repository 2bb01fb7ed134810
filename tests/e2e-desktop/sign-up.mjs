// What a new person does in the app: from the welcome wizard to their planner page.
import { waitFor } from "./webdriver.mjs";
import { pressIn } from "./x11.mjs";

export const button = (name) => `//button[normalize-space()="${name}"]`;
export const heading = (name) =>
  `//*[self::h1 or self::h2 or self::h3][normalize-space()="${name}"]`;
export const field = (label) => `//input[@aria-label="${label}"]`;
export const menuItem = (name) => `//*[@role="menuitem"][normalize-space()="${name}"]`;
/** The planner's task panel: what a signed-in user lands on. */
export const PLANNER = `//aside[@aria-label="Tarefas"]`;

const count = async (session, xpath) =>
  (await session.call("POST", "/elements", { using: "xpath", value: xpath })).length;
const dialogs = (session) => count(session, "//*[@role='dialog']");
// The tour's first bubble may show while the wizard is still fading out: it is not the wizard.
const wizardDialogs = (session) =>
  count(session, "//*[@role='dialog'][not(ancestor::*[@data-tour-overlay])]");

/**
 * Leaves the guided tour that greets a new user the way they would: its first bubble shows at once
 * (by the menu's button, then beside the open menu), and its "Pular tour" ends it for good; Escape
 * then closes the menu.
 */
export async function skipTour(session) {
  await session.click(`//button[@aria-label="Menu"]`, "the planner's menu");
  await session.click(
    `//*[@role="dialog"][@aria-label="Comece esvaziando a mente"]${button("Pular tour")}`,
    "Pular tour",
  );
  await waitFor(async () => (await dialogs(session)) === 0, { what: "the tour to end" });
  await pressIn("Velmirano", "Escape");
  await waitFor(
    async () =>
      (await session.call("POST", "/elements", { using: "xpath", value: "//*[@role='menu']" }))
        .length === 0,
    { what: "the menu to close" },
  );
}

/**
 * Creates an account for `name` with `email` in the app's main window of `session`. The guided
 * tour that starts for the new user is skipped unless `tour` is set.
 */
export async function signUp(session, name, email, { tour = false } = {}) {
  await session.find(heading("Bem-vindo(a) ao Velmirano"));
  await session.click(button("Começar"));
  await session.click(button("Novo aqui? Criar conta"));
  await session.find(heading("Crie sua conta"));
  await session.type(field("Nome (opcional)"), name);
  await session.type(field("E-mail"), email);
  await session.type(field("Senha"), "segredo1");
  await session.click(button("Criar conta"));
  await session.find(heading("Quando começa e termina seu dia?"), "the day window step");
  await session.click(button("Continuar"));
  await session.find(heading("Intervalos de pausa"));
  await session.click(button("Concluir"));
  await session.find(PLANNER, "the planner page");
  // The wizard fades out over the planner; clicks land on the page only once it is gone.
  await waitFor(async () => (await wizardDialogs(session)) === 0, {
    what: "the wizard to leave",
  });
  if (!tour) await skipTour(session);
}
