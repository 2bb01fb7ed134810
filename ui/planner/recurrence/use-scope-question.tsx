import { useCallback, useRef, useState, type ReactNode } from "react";
import type { SeriesScope } from "@/api/records/series-records";
import { ModalDialog } from "@/foundation/widgets/modal-dialog";

export const SCOPE_LABELS: Record<SeriesScope, string> = {
  this: "Só esta",
  following: "Esta e as próximas",
  all: "Todas",
};

export interface ScopeQuestion {
  /** The dialog's title: "Excluir tarefa repetida", "Alterar tarefa repetida". */
  title: string;
  /** The choices offered, in the order shown; a rule change cannot be made to one occurrence. */
  scopes?: readonly SeriesScope[];
}

const EVERY_SCOPE: readonly SeriesScope[] = ["this", "following", "all"];

/**
 * Asks which occurrences of a repeating task a change reaches. `ask` settles with the choice, or
 * null when the person closes the question; the owner renders `dialog`.
 */
export function useScopeQuestion(): {
  ask(question: ScopeQuestion): Promise<SeriesScope | null>;
  dialog: ReactNode;
} {
  const [question, setQuestion] = useState<ScopeQuestion | null>(null);
  const settle = useRef<((scope: SeriesScope | null) => void) | null>(null);

  const answer = useCallback((scope: SeriesScope | null) => {
    settle.current?.(scope);
    settle.current = null;
    setQuestion(null);
  }, []);
  const close = useCallback(() => answer(null), [answer]);

  const ask = useCallback((next: ScopeQuestion) => {
    // A question still open is dropped: only the newest gesture is answered.
    settle.current?.(null);
    setQuestion(next);
    return new Promise<SeriesScope | null>((resolve) => {
      settle.current = resolve;
    });
  }, []);

  const dialog = (
    <ModalDialog isOpen={question !== null} onClose={close} title={question?.title} size="sm">
      <p className="m-0 mb-[1rem] text-[0.9rem] text-muted">
        Esta tarefa se repete. Quais repetições mudam?
      </p>
      <div className="flex flex-col gap-[0.5rem]">
        {(question?.scopes ?? EVERY_SCOPE).map((scope) => (
          <button
            key={scope}
            type="button"
            onClick={() => answer(scope)}
            className="cursor-pointer rounded-lg bg-white/5 px-[0.9rem] py-[0.55rem] text-left text-[0.9rem] text-ink hover:bg-white/15 focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
          >
            {SCOPE_LABELS[scope]}
          </button>
        ))}
        <button
          type="button"
          onClick={close}
          className="mt-[0.25rem] cursor-pointer self-end rounded-lg px-[0.9rem] py-[0.45rem] text-[0.85rem] text-muted hover:text-white focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none"
        >
          Cancelar
        </button>
      </div>
    </ModalDialog>
  );
  return { ask, dialog };
}
