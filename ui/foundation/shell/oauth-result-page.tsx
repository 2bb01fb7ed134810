import { useNavigate, useSearchParams } from "react-router";
import { oauthResult } from "./oauth-result-texts";

/** The page a browser shows at the end of a Google sign-in or calendar link. */
export function OAuthResultPage() {
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const result = oauthResult(params);
  const success = result.outcome === "success";

  return (
    <main className="flex min-h-screen items-center justify-center bg-linear-to-br from-planner via-surface to-planner p-[1rem]">
      <div className="flex w-full max-w-[28rem] flex-col items-center gap-[24px] rounded-[16px] border border-line bg-surface p-[32px] text-center shadow-2xl">
        <div className="relative flex h-[96px] w-[96px] items-center justify-center">
          <div
            aria-hidden="true"
            className={`absolute inset-0 animate-pulse rounded-full blur-xl ${
              success ? "bg-success/50" : "bg-danger/50"
            }`}
          />
          <ResultIcon success={success} />
        </div>
        {result.outcome === "success" ? (
          <>
            <h1 className="m-0 font-display text-[1.75rem] text-white">{result.heading}</h1>
            <p className="m-0 text-soft">{result.detail}</p>
            <p className="m-0 text-[0.87rem] text-muted">Você já pode voltar para o app.</p>
          </>
        ) : (
          <>
            <h1 className="m-0 font-display text-[1.75rem] text-white">Erro na Conexão</h1>
            <p className="m-0 text-soft">Não foi possível conectar seu Google Calendar.</p>
            {result.errorLine !== null && (
              <p className="m-0 text-[0.93rem] text-danger-soft">{result.errorLine}</p>
            )}
            <p className="m-0 text-[0.87rem] text-muted">
              Você pode voltar para o app e tentar novamente.
            </p>
            <button
              type="button"
              onClick={() => navigate("/calendar")}
              className="w-full rounded-lg bg-primary-fill px-[1rem] py-[0.7rem] font-medium text-white transition-colors hover:bg-primary-fill-hover focus-visible:ring-2 focus-visible:ring-primary-pale focus-visible:outline-none"
            >
              Voltar para o App
            </button>
          </>
        )}
      </div>
    </main>
  );
}

/** A check (green) or a cross (red) in a circle, drawn in outline. */
function ResultIcon({ success }: { success: boolean }) {
  return (
    <svg
      viewBox="0 0 24 24"
      width="96"
      height="96"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.5"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      className={`relative ${success ? "text-success" : "text-danger"}`}
    >
      <circle cx="12" cy="12" r="9" />
      {success ? <path d="M8.5 12.5l2.5 2.5 4.5-5" /> : <path d="M9.5 9.5l5 5m0-5l-5 5" />}
    </svg>
  );
}
