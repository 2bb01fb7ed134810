import { oauthResult } from "./oauth-result-texts";

const result = (query: string) => oauthResult(new URLSearchParams(query));

describe("the Google result page's texts", () => {
  it.each([
    ["login=success", "Login concluído!", "Sua conta Google foi autenticada com sucesso."],
    [
      "google_connected=true",
      "Calendário Conectado!",
      "Seu Google Calendar foi vinculado com sucesso.",
    ],
    [
      "login=success&google_connected=true",
      "Login concluído!",
      "Sua conta Google foi autenticada com sucesso.",
    ],
    [
      "google_connected=true&error=invalid_state",
      "Calendário Conectado!",
      "Seu Google Calendar foi vinculado com sucesso.",
    ],
  ])("%s is a success: %s", (query, heading, detail) => {
    expect(result(query)).toEqual({ outcome: "success", heading, detail });
  });

  it.each([
    ["error=invalid_state", "Erro: Sessão expirada"],
    ["error=token_exchange", "Erro: Falha na autenticação"],
    ["error=access_denied", "Erro: access_denied"],
    ["error=toString", "Erro: toString"],
    ["login=failed&error=invalid_state", "Erro: Sessão expirada"],
    ["google_connected=false", null],
    ["", null],
  ])("%s is a failure with the line %s", (query, errorLine) => {
    expect(result(query)).toEqual({ outcome: "failure", errorLine });
  });
});
