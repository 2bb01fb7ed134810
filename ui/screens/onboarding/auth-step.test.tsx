import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { ApiError } from "@/api/client/api-error";
import { authValue, renderInSession } from "@/foundation/testing/session-providers";
import { AuthStep } from "./auth-step";

/** A promise the test settles when it wants. */
function later<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function renderStep(auth = authValue(), onBack?: () => void) {
  const onAuthenticated = vi.fn(async () => {});
  renderInSession(<AuthStep onAuthenticated={onAuthenticated} onBack={onBack} />, { auth });
  return { user: userEvent.setup(), auth, onAuthenticated };
}

const field = (name: string) =>
  name === "Senha" ? screen.getByLabelText("Senha") : screen.getByRole("textbox", { name });
const button = (name: string) => screen.getByRole("button", { name });

describe("AuthStep", () => {
  it("enables Entrar only with a non-blank e-mail and any password, sent as typed", async () => {
    const { user, auth, onAuthenticated } = renderStep();
    expect(button("Entrar")).toBeDisabled();
    await user.type(field("E-mail"), "   ");
    await user.type(field("Senha"), "   ");
    expect(button("Entrar")).toBeDisabled();

    await user.type(field("E-mail"), "ana@velmirano.test ");
    expect(button("Entrar")).toBeEnabled();
    await user.click(button("Entrar"));

    expect(auth.login).toHaveBeenCalledExactlyOnceWith("ana@velmirano.test", "   ");
    expect(onAuthenticated).toHaveBeenCalledTimes(1);
  });

  it("signs up with the e-mail's local part as the name when none is given", async () => {
    const { user, auth } = renderStep();
    await user.click(button("Novo aqui? Criar conta"));
    expect(screen.getByRole("heading", { name: "Crie sua conta" })).toBeInTheDocument();
    expect(field("Senha")).toHaveAttribute("autocomplete", "new-password");
    await user.type(field("E-mail"), "ana.souza@velmirano.test");
    await user.type(field("Senha"), "segredo1{Enter}");
    expect(auth.register).toHaveBeenCalledExactlyOnceWith(
      "ana.souza",
      "ana.souza@velmirano.test",
      "segredo1",
    );

    await user.type(field("Nome (opcional)"), "  Ana  {Enter}");
    expect(auth.register).toHaveBeenLastCalledWith("Ana", "ana.souza@velmirano.test", "segredo1");
  });

  const refused = new ApiError(
    "http",
    { method: "POST", path: "/user/login" },
    { status: 401, body: { message: "E-mail ou senha incorretos." } },
  );
  it.each([
    ["login", "E-mail ou senha incorretos.", refused],
    ["login", "Formato de e-mail inválido", new Error("Invalid email format")],
    ["login", "Falha no login", new Error("")],
    ["signup", "Falha no cadastro", new Error("")],
  ] as const)("in %s mode shows «%s», keeping the fields", async (mode, text, failure) => {
    const auth = authValue({
      login: vi.fn(async () => Promise.reject(failure)),
      register: vi.fn(async () => Promise.reject(failure)),
    });
    const { user, onAuthenticated } = renderStep(auth);
    if (mode === "signup") await user.click(button("Novo aqui? Criar conta"));
    await user.type(field("E-mail"), "ana@velmirano.test");
    await user.type(field("Senha"), "segredo1{Enter}");

    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    expect(field("E-mail")).toHaveValue("ana@velmirano.test");
    expect(field("Senha")).toHaveValue("segredo1");
    expect(onAuthenticated).not.toHaveBeenCalled();
  });

  it("clears the error when switching modes, keeping what was typed", async () => {
    const auth = authValue({ login: vi.fn(async () => Promise.reject(new Error("Nope"))) });
    const { user } = renderStep(auth);
    await user.type(field("E-mail"), "ana@velmirano.test");
    await user.type(field("Senha"), "x{Enter}");
    await screen.findByRole("alert");

    await user.click(button("Novo aqui? Criar conta"));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(field("E-mail")).toHaveValue("ana@velmirano.test");
    await user.click(button("Já tem conta? Entrar"));
    expect(screen.getByRole("heading", { name: "Bem-vindo(a)" })).toBeInTheDocument();
  });

  it("shows the spinner text while signing in, and keeps Google and back waiting", async () => {
    const pending = later();
    const auth = authValue({ login: vi.fn(() => pending.promise) });
    const { user } = renderStep(auth, vi.fn());
    await user.type(field("E-mail"), "ana@velmirano.test");
    await user.type(field("Senha"), "x{Enter}");

    expect(button("Entrando…")).toBeDisabled();
    expect(button("Continuar com Google")).toBeDisabled();
    expect(button("← Voltar")).toBeDisabled();
    pending.resolve();
    expect(await screen.findByRole("button", { name: "Entrar" })).toBeEnabled();
  });

  it("while Google is waiting reads Conectando…, yet the e-mail form still works", async () => {
    const google = later();
    const auth = authValue({ loginWithGoogle: vi.fn(() => google.promise) });
    const { user, onAuthenticated } = renderStep(auth, vi.fn());
    await user.click(button("Continuar com Google"));

    expect(button("Conectando…")).toBeDisabled();
    expect(button("← Voltar")).toBeDisabled();
    await user.type(field("E-mail"), "ana@velmirano.test");
    await user.type(field("Senha"), "x");
    expect(button("Entrar")).toBeEnabled();
    await user.click(button("Entrar"));
    expect(auth.login).toHaveBeenCalledTimes(1);

    google.reject(new Error("Tempo esgotado aguardando o login com Google"));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Tempo esgotado aguardando o login com Google",
    );
    expect(button("Continuar com Google")).toBeEnabled();
    expect(onAuthenticated).toHaveBeenCalledTimes(1);
  });

  it("falls back to its own words for a Google failure without a message", async () => {
    const auth = authValue({ loginWithGoogle: vi.fn(async () => Promise.reject({})) });
    const { user } = renderStep(auth);
    await user.click(button("Continuar com Google"));
    expect(await screen.findByRole("alert")).toHaveTextContent("Falha no login com Google");
  });

  it("shows the back link only when asked, and follows it", async () => {
    const onBack = vi.fn();
    const { user } = renderStep(authValue(), onBack);
    await user.click(button("← Voltar"));
    expect(onBack).toHaveBeenCalledTimes(1);
  });

  it("has no back link without a place to go back to", () => {
    renderStep();
    const card = screen.getByRole("heading", { name: "Bem-vindo(a)" }).parentElement!;
    expect(within(card).queryByRole("button", { name: "← Voltar" })).not.toBeInTheDocument();
    expect(screen.getByText("Velmirano — sua agenda movida a foco.")).toBeInTheDocument();
  });
});
