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
      "the error's own message when the body has none",
      new ApiError("http", request, { status: 500, body: { code: "X" } }),
      "Request failed with status code 500",
    ],
    ["a validation failure's rules", new Error("Invalid email format"), "Invalid email format"],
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
