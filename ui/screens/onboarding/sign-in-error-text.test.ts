import { ApiError } from "@/api/client/api-error";
import { signInErrorText } from "./sign-in-error-text";

const request = { method: "POST", path: "/user/login" } as const;

describe("the sign-in card's error text", () => {
  it.each([
    [
      "the backend's message first",
      new ApiError("http", request, {
        status: 401,
        body: { message: "E-mail ou senha incorretos." },
      }),
      "E-mail ou senha incorretos.",
    ],
    [
      "the fallback when the backend's answer has no message",
      new ApiError("http", request, { status: 500, body: { code: "X" } }),
      "Falha no login",
    ],
    [
      "the fallback when no answer came",
      new ApiError("network", request, { message: "Network Error: Failed to fetch" }),
      "Falha no login",
    ],
    [
      "a validation failure's rule in Portuguese",
      new Error("Invalid email format"),
      "Formato de e-mail inválido",
    ],
    [
      "every broken rule in Portuguese",
      new Error("Name is required; Password must be at least 6 characters"),
      "Informe o nome; A senha deve ter pelo menos 6 caracteres",
    ],
    ["a text of the app's own", new Error("Conta desativada"), "Conta desativada"],
    ["the fallback for an error without words", new Error(""), "Falha no login"],
    ["the fallback for something thrown that is no error", "boom", "Falha no login"],
    [
      "a body message even on a plain object",
      { body: { message: "Conta bloqueada." } },
      "Conta bloqueada.",
    ],
  ])("uses %s", (_, error, text) => {
    expect(signInErrorText(error, "Falha no login")).toBe(text);
  });
});
