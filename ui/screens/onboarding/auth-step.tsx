import { useState, type FormEvent } from "react";
import { BrandMark } from "@/foundation/brand/brand-mark";
import { useAuth } from "@/foundation/auth/use-auth";
import { Spinner } from "@/foundation/widgets/spinner";
import { AuthField } from "./auth-field";
import { GoogleLogo } from "@/foundation/widgets/google-logo";
import { signInErrorText } from "./sign-in-error-text";

export interface AuthStepProps {
  /** Called once after any successful sign-in. */
  onAuthenticated: () => Promise<void>;
  /** When given, a back link is shown. */
  onBack?: () => void;
}

type Mode = "login" | "signup";

/** The sign-in card: e-mail and password, a new account, or Google. */
export function AuthStep({ onAuthenticated, onBack }: AuthStepProps) {
  const { login, register, loginWithGoogle } = useAuth();
  const [mode, setMode] = useState<Mode>("login");
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const [googleBusy, setGoogleBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const signup = mode === "signup";
  const trimmedEmail = email.trim();
  const canSubmit = trimmedEmail !== "" && password !== "" && !submitting;

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (trimmedEmail === "" || password === "" || submitting) return;
    setSubmitting(true);
    setError(null);
    try {
      if (signup) {
        const displayName = name.trim() || trimmedEmail.split("@")[0];
        await register(displayName, trimmedEmail, password);
      } else {
        await login(trimmedEmail, password);
      }
      await onAuthenticated();
    } catch (failure) {
      setError(signInErrorText(failure, signup ? "Falha no cadastro" : "Falha no login"));
    } finally {
      setSubmitting(false);
    }
  }

  async function signInWithGoogle() {
    setError(null);
    setGoogleBusy(true);
    try {
      await loginWithGoogle();
      await onAuthenticated();
    } catch (failure) {
      const message = failure instanceof Error ? failure.message : "";
      setError(message || "Falha no login com Google");
    } finally {
      setGoogleBusy(false);
    }
  }

  function switchMode() {
    setMode(signup ? "login" : "signup");
    setError(null);
  }

  return (
    <div className="flex flex-col items-center text-center">
      <div className="relative flex h-[96px] w-[96px] items-center justify-center">
        <div
          aria-hidden="true"
          className="absolute top-1/2 left-1/2 h-[130px] w-[130px] -translate-x-1/2 -translate-y-1/2 rounded-full bg-primary/25 blur-[28px]"
        />
        <BrandMark size={56} className="relative" />
      </div>
      <h1 className="mt-[0.75rem] mb-0 font-display text-[1.9rem] leading-tight font-normal text-white">
        {signup ? "Crie sua conta" : "Bem-vindo(a)"}
      </h1>
      <p className="mt-[0.4rem] mb-[1.5rem] text-[0.93rem] text-muted">
        Velmirano — sua agenda movida a foco.
      </p>

      <button
        type="button"
        onClick={signInWithGoogle}
        disabled={submitting || googleBusy}
        className="flex w-full items-center justify-center gap-[0.6rem] rounded-full border border-line bg-surface px-[1rem] py-[0.7rem] text-[0.95rem] font-medium text-white transition-colors hover:border-line-strong hover:bg-surface-bright focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-60"
      >
        {googleBusy ? (
          <>
            <Spinner />
            Conectando…
          </>
        ) : (
          <>
            <GoogleLogo />
            Continuar com Google
          </>
        )}
      </button>

      <div className="my-[1.25rem] flex w-full items-center gap-[0.75rem]" aria-hidden="true">
        <span className="h-px flex-1 bg-line" />
        <span className="text-[0.73rem] tracking-[0.12em] text-muted-strong uppercase">ou</span>
        <span className="h-px flex-1 bg-line" />
      </div>

      <form onSubmit={submit} noValidate className="flex w-full flex-col gap-[0.75rem]">
        {signup && (
          <AuthField
            label="Nome (opcional)"
            type="text"
            autoComplete="name"
            placeholder="Nome (opcional)"
            value={name}
            onChange={setName}
          />
        )}
        <AuthField
          label="E-mail"
          type="email"
          autoComplete="email"
          placeholder="voce@exemplo.com"
          required
          value={email}
          onChange={setEmail}
        />
        <AuthField
          label="Senha"
          type="password"
          autoComplete={signup ? "new-password" : "current-password"}
          placeholder="senha"
          required
          value={password}
          onChange={setPassword}
        />
        {error !== null && (
          <div
            role="alert"
            className="rounded-lg border border-red-500/40 bg-red-500/10 px-[0.85rem] py-[0.6rem] text-left text-[0.87rem] text-red-300"
          >
            {error}
          </div>
        )}
        <button
          type="submit"
          disabled={!canSubmit}
          className="mt-[0.25rem] flex w-full items-center justify-center gap-[0.5rem] rounded-lg bg-white px-[1rem] py-[0.7rem] font-semibold text-planner transition-colors hover:bg-bright focus-visible:ring-2 focus-visible:ring-primary focus-visible:ring-offset-2 focus-visible:ring-offset-planner focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50"
        >
          {submitting ? (
            <>
              <Spinner />
              {signup ? "Criando…" : "Entrando…"}
            </>
          ) : signup ? (
            "Criar conta"
          ) : (
            "Entrar"
          )}
        </button>
      </form>

      <button
        type="button"
        onClick={switchMode}
        className="mt-[1.1rem] rounded text-[0.87rem] text-muted transition-colors hover:text-white focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
      >
        {signup ? "Já tem conta? " : "Novo aqui? "}
        <strong className="font-semibold text-white">{signup ? "Entrar" : "Criar conta"}</strong>
      </button>

      {onBack && (
        <button
          type="button"
          onClick={onBack}
          disabled={submitting || googleBusy}
          className="mt-[0.75rem] rounded text-[0.8rem] text-muted-strong transition-colors hover:text-soft focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50"
        >
          ← Voltar
        </button>
      )}
    </div>
  );
}
