// What a new person does in the app: from the welcome wizard to their planner page.
import { waitFor } from "./webdriver.mjs";

export const button = (name) => `//button[normalize-space()="${name}"]`;
export const heading = (name) =>
  `//*[self::h1 or self::h2 or self::h3][normalize-space()="${name}"]`;
export const field = (label) => `//input[@aria-label="${label}"]`;
export const menuItem = (name) => `//*[@role="menuitem"][normalize-space()="${name}"]`;
/** The planner's task panel: what a signed-in user lands on. */
export const PLANNER = `//aside[@aria-label="Tarefas"]`;

/** Creates an account for `name` with `email` in the app's main window of `session`. */
export async function signUp(session, name, email) {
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
  await waitFor(
    async () =>
      (await session.call("POST", "/elements", { using: "xpath", value: "//*[@role='dialog']" }))
        .length === 0,
    { what: "the wizard to leave" },
  );
}
