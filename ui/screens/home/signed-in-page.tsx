import { useState } from "react";
import { useAuth } from "@/foundation/auth/use-auth";
import { BrandMark } from "@/foundation/brand/brand-mark";
import { useToast } from "@/foundation/toast/use-toast";
import { useUser } from "@/foundation/user/use-user";
import { Spinner } from "@/foundation/widgets/spinner";

/** What a signed-in user sees until the planner page arrives: who is signed in, and sign-out. */
export function SignedInPage() {
  const auth = useAuth();
  const { user } = useUser();
  const { showError } = useToast();
  const [leaving, setLeaving] = useState(false);
  const name = user?.name ?? auth.user?.name ?? "";

  async function signOut() {
    setLeaving(true);
    try {
      await auth.logout();
    } catch {
      showError("Não foi possível sair da conta.");
    } finally {
      setLeaving(false);
    }
  }

  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-[1.25rem] bg-planner px-[1.5rem] text-center">
      <BrandMark size={72} />
      <h1 className="m-0 font-display text-[2rem] font-normal text-white">
        {name ? `Olá, ${name}` : "Olá"}
      </h1>
      <p className="m-0 max-w-[26rem] text-muted">
        Você entrou no Velmirano. O planejador chega em breve.
      </p>
      {user?.startTime && user.endTime && (
        <p className="m-0 text-[0.87rem] text-muted-strong">
          Seu dia: {user.startTime} — {user.endTime}
        </p>
      )}
      <button
        type="button"
        onClick={signOut}
        disabled={leaving}
        className="mt-[0.5rem] flex items-center gap-[0.5rem] rounded-full border border-line px-[1.5rem] py-[0.55rem] text-[0.93rem] text-bright transition-colors hover:border-line-strong hover:bg-white/5 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none disabled:opacity-60"
      >
        {leaving && <Spinner />}
        Sair
      </button>
    </main>
  );
}
