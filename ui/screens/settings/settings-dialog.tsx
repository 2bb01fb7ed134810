import type { ReactNode } from "react";
import { ModalDialog } from "@/foundation/widgets/modal-dialog";
import { PillButton } from "@/foundation/widgets/pill-button";
import { Spinner } from "@/foundation/widgets/spinner";
import { TimePicker } from "@/foundation/widgets/time-picker";
import { AddPauseButton } from "@/planner/pauses/add-pause-button";
import { PauseRowFields } from "@/planner/pauses/pause-row-fields";
import { useSettingsForm } from "./use-settings-form";

export interface SettingsDialogProps {
  open: boolean;
  onClose(): void;
}

const DAY_PICKER =
  "w-[6rem] border-b-2 border-line pb-[0.15rem] text-[2rem] leading-none font-light text-bright transition-colors hover:border-primary focus-within:border-primary";

function Section({
  title,
  detail,
  children,
}: {
  title: string;
  detail: string;
  children: ReactNode;
}) {
  return (
    <section className="mb-[1.5rem]">
      <h3 className="m-0 text-[0.95rem] font-semibold text-white">{title}</h3>
      <p className="mt-[0.25rem] mb-[1rem] text-[0.85rem] text-muted">{detail}</p>
      {children}
    </section>
  );
}

/** "Configurações": the day window and the blocked windows ("pausas"), edited and saved together. */
export function SettingsDialog({ open, onClose }: SettingsDialogProps) {
  const form = useSettingsForm(open, onClose);
  return (
    <ModalDialog isOpen={open} onClose={onClose} title="Configurações" size="md">
      {form.loading ? (
        <p className="m-0 py-[2rem] text-center text-muted">Carregando…</p>
      ) : (
        <>
          <Section title="Janela do dia" detail="Nada será agendado fora dessa janela.">
            <div className="flex items-center justify-center gap-[1rem]">
              <TimePicker
                label="Início do dia"
                value={form.dayWindow.start}
                onChange={form.setStart}
                className={DAY_PICKER}
              />
              <span aria-hidden="true" className="text-[1.4rem] font-light text-line-strong">
                —
              </span>
              <TimePicker
                label="Fim do dia"
                value={form.dayWindow.end}
                onChange={form.setEnd}
                className={DAY_PICKER}
              />
            </div>
          </Section>
          <Section
            title="Intervalos de pausa"
            detail="Janelas em que nada será agendado, a menos que você peça explicitamente."
          >
            {form.drafts.length === 0 ? (
              <p className="m-0 text-[0.9rem] text-muted-strong">Nenhuma pausa cadastrada.</p>
            ) : (
              <ul className="m-0 -mx-[0.75rem] flex list-none flex-col gap-[0.25rem] p-0">
                {form.drafts.map((draft, index) => (
                  <PauseRowFields
                    key={draft.key}
                    number={index + 1}
                    name={draft.name}
                    start={draft.start}
                    end={draft.end}
                    onChange={(changes) => form.changeDraft(draft.key, changes)}
                    onRemove={() => form.removeDraft(draft.key)}
                  />
                ))}
              </ul>
            )}
            <AddPauseButton onAdd={form.addDraft} className="mt-[0.75rem]" />
          </Section>
        </>
      )}
      {form.error !== null && (
        <div
          role="alert"
          className="mb-[1rem] rounded-lg border border-red-500/40 bg-red-500/10 px-[0.9rem] py-[0.6rem] text-[0.87rem] text-red-300"
        >
          {form.error}
        </div>
      )}
      <div className="flex items-center justify-end gap-[0.5rem] border-t border-line pt-[1rem]">
        <PillButton tone="ghost" disabled={form.saving} onClick={onClose}>
          Cancelar
        </PillButton>
        <PillButton
          tone="light"
          disabled={form.saving || form.loading}
          onClick={() => void form.save()}
        >
          {form.saving ? (
            <>
              <Spinner />
              Salvando
            </>
          ) : (
            "Salvar"
          )}
        </PillButton>
      </div>
    </ModalDialog>
  );
}
