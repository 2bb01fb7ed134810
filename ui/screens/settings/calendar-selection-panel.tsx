import { useId, useRef } from "react";
import { CalendarService } from "@/api/services/calendar-service";
import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { GoogleLogo } from "@/foundation/widgets/google-logo";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PillButton } from "@/foundation/widgets/pill-button";
import { Spinner } from "@/foundation/widgets/spinner";
import { useDialogFocus } from "@/foundation/widgets/use-dialog-focus";
import { CalendarRows } from "./calendar-rows";
import { selectionCountText } from "./calendar-selection";
import { useCalendarSelection, type CalendarSelectionServices } from "./use-calendar-selection";

export interface CalendarSelectionPanelProps {
  linked: boolean;
  onConnect(): void;
  onDisconnect(): void;
  onClose?(): void;
  /** The shown calendars changed on the server: the planner fetches its week's events again. */
  onSelectionChanged(): void;
  /** The backend calls; the app's calendar service unless given (a stable object). */
  services?: CalendarSelectionServices;
}

const TEXT_BUTTON =
  "rounded text-[0.8rem] text-primary-light transition-colors hover:text-primary-pale focus-visible:ring-2 focus-visible:ring-primary focus-visible:outline-none";

/**
 * Links a Google account ("Google Agenda") or, once linked, chooses which of its calendars the
 * planner shows ("Gerenciar agendas"). The page places it over its backdrop.
 */
export function CalendarSelectionPanel({
  linked,
  onConnect,
  onDisconnect,
  onClose,
  onSelectionChanged,
  services = CalendarService,
}: CalendarSelectionPanelProps) {
  const card = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useDialogFocus(true, card);
  const selection = useCalendarSelection(linked, services, { onSelectionChanged, onClose });
  const title = linked ? "Gerenciar agendas" : "Google Agenda";

  return (
    <div
      ref={card}
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      tabIndex={-1}
      className={`flex w-[440px] max-w-full flex-col rounded-2xl border border-line bg-surface shadow-2xl outline-none ${linked ? "max-h-[80vh]" : ""}`}
    >
      <header className="flex items-start justify-between gap-[1rem] px-[1.5rem] pt-[1.25rem] pb-[0.75rem]">
        <div>
          <p className="m-0 text-[0.7rem] font-semibold tracking-[0.08em] text-muted uppercase">
            Integração
          </p>
          <h2 id={titleId} className="m-0 mt-[0.15rem] text-[1.2rem] font-semibold text-white">
            {title}
          </h2>
        </div>
        {onClose && (
          <IconButton label="Fechar" onClick={onClose} className="h-[2rem] w-[2rem]">
            <CrossIcon size={14} />
          </IconButton>
        )}
      </header>

      {!linked ? (
        <div className="flex flex-col items-center gap-[1.25rem] px-[1.5rem] pt-[0.5rem] pb-[1.75rem] text-center">
          <p className="m-0 text-[0.9rem] text-muted">
            Conecte sua conta do Google para ver seus eventos no calendário.
          </p>
          <PillButton tone="light" onClick={onConnect}>
            <GoogleLogo size={16} />
            Conectar Google Agenda
          </PillButton>
        </div>
      ) : (
        <>
          <div className="min-h-0 flex-1 overflow-y-auto px-[1.5rem]">
            <p className="m-0 text-[0.9rem] text-soft">Escolha quais agendas você quer exibir.</p>
            <p className="m-0 min-h-[1.4rem] pt-[0.25rem] text-[0.8rem] text-amber-300">
              {selection.selected.size === 0 &&
                "Se nenhuma estiver selecionada, todas serão exibidas."}
            </p>
            {selection.error !== null && (
              <div
                role="alert"
                className="mt-[0.5rem] rounded-lg border border-red-500/40 bg-red-500/10 px-[0.9rem] py-[0.6rem] text-[0.85rem] text-red-300"
              >
                {selection.error}
              </div>
            )}
            <div className="mt-[0.5rem] flex items-center gap-[0.6rem]">
              <button type="button" onClick={selection.selectAll} className={TEXT_BUTTON}>
                Selecionar todas
              </button>
              <span aria-hidden="true" className="h-[0.9rem] w-px bg-line" />
              <button type="button" onClick={selection.clear} className={TEXT_BUTTON}>
                Limpar seleção
              </button>
            </div>
            <div className="py-[0.75rem]">
              {selection.loading ? (
                <div
                  role="status"
                  aria-label="Carregando agendas"
                  className="flex justify-center py-[1.5rem] text-muted"
                >
                  <Spinner className="h-[20px] w-[20px] border-2" />
                </div>
              ) : selection.calendars.length === 0 ? (
                <p className="m-0 py-[1rem] text-center text-[0.9rem] text-muted">
                  Nenhuma agenda encontrada.
                </p>
              ) : (
                <CalendarRows
                  calendars={selection.calendars}
                  selected={selection.selected}
                  onToggle={selection.toggle}
                />
              )}
            </div>
          </div>
          <footer className="flex items-center gap-[0.5rem] border-t border-line px-[1.5rem] py-[0.9rem]">
            <span className="flex-1 text-[0.8rem] text-muted tabular-nums">
              {selectionCountText(selection.selected.size, selection.calendars.length)}
            </span>
            <PillButton tone="ghost" size="sm" disabled={selection.saving} onClick={onDisconnect}>
              Desconectar
            </PillButton>
            <PillButton
              tone="light"
              size="sm"
              disabled={!selection.changed || selection.saving}
              onClick={() => void selection.save()}
            >
              {selection.saving ? (
                <>
                  <Spinner />
                  Salvando
                </>
              ) : (
                "Salvar"
              )}
            </PillButton>
          </footer>
        </>
      )}
    </div>
  );
}
