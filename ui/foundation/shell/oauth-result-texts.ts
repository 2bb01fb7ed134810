/** What the page at the end of a Google sign-in or calendar link says, from its query. */
export type OAuthResult =
  | { outcome: "success"; heading: string; detail: string }
  | { outcome: "failure"; errorLine: string | null };

const ERROR_TEXTS: Record<string, string> = {
  invalid_state: "Sessão expirada",
  token_exchange: "Falha na autenticação",
};

export function oauthResult(params: URLSearchParams): OAuthResult {
  const signIn = params.get("login") === "success";
  if (signIn || params.get("google_connected") === "true") {
    return signIn
      ? {
          outcome: "success",
          heading: "Login concluído!",
          detail: "Sua conta Google foi autenticada com sucesso.",
        }
      : {
          outcome: "success",
          heading: "Calendário Conectado!",
          detail: "Seu Google Calendar foi vinculado com sucesso.",
        };
  }
  const error = params.get("error");
  return {
    outcome: "failure",
    errorLine:
      error === null
        ? null
        : `Erro: ${Object.hasOwn(ERROR_TEXTS, error) ? ERROR_TEXTS[error] : error}`,
  };
}
