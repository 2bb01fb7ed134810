import { messageForPeople } from "@/api/client/error-styles";

// The records' rules fail with the services' English sentences; the card says them in Portuguese.
const RULES: Record<string, string> = {
  "Invalid email format": "Formato de e-mail inválido",
  "Password is required": "Informe a senha",
  "Name is required": "Informe o nome",
  "Password must be at least 6 characters": "A senha deve ter pelo menos 6 caracteres",
};

/**
 * What the sign-in card shows for a failure: the backend's own message first (it is written for
 * users), then the broken rules in Portuguese, then any text meant for people, then the card's
 * fallback.
 */
export function signInErrorText(error: unknown, fallback: string): string {
  const body = (error as { body?: unknown } | null)?.body;
  const bodyMessage = (body as { message?: unknown } | null)?.message;
  if (typeof bodyMessage === "string" && bodyMessage) return bodyMessage;
  if (error instanceof Error && error.message) {
    const rules = error.message.split("; ");
    if (rules.every((rule) => rule in RULES)) return rules.map((rule) => RULES[rule]).join("; ");
  }
  return messageForPeople(error, fallback);
}
