import { useRef, useState } from "react";
import { ChevronDownIcon } from "@/foundation/widgets/icons";
import { Menu, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { Spinner } from "@/foundation/widgets/spinner";
import { parseDateField } from "@/planner/helpers/parse-date-field";
import { startingDateOptions } from "./assistant-labels";

export interface DraftActionsProps {
  /** Resolves when the approval has ended, whatever its outcome. */
  onApprove(startingDate?: string): Promise<void>;
  onDiscard(): void;
  disabled: boolean;
  hasDrafts: boolean;
  restrictToToday: boolean;
}

type Running = "create" | "schedule" | null;

/** Create the drafts as they are, plan them from a day, or drop them. */
export function DraftActions({
  onApprove,
  onDiscard,
  disabled,
  hasDrafts,
  restrictToToday,
}: DraftActionsProps) {
  const [running, setRunning] = useState<Running>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const [customDate, setCustomDate] = useState<string | null>(null);
  const scheduleButton = useRef<HTMLButtonElement>(null);

  const closeMenu = () => {
    setMenuOpen(false);
    setCustomDate(null);
  };
  const approve = async (kind: Exclude<Running, null>, startingDate?: string) => {
    closeMenu();
    setRunning(kind);
    try {
      await onApprove(startingDate);
    } finally {
      setRunning(null);
    }
  };
  const approveOn = (day: Date | undefined) => {
    if (day && !Number.isNaN(day.getTime())) void approve("schedule", day.toISOString());
  };

  const blocked = disabled || running !== null;
  return (
    <div className="mt-[0.5rem] flex items-center gap-[0.4rem]">
      <PillButton
        size="sm"
        tone="primary"
        disabled={blocked || !hasDrafts}
        onClick={() => void approve("create")}
      >
        {running === "create" ? (
          <>
            <Spinner className="h-[12px] w-[12px] border-2" /> Criando…
          </>
        ) : (
          "Criar"
        )}
      </PillButton>
      <PillButton
        ref={scheduleButton}
        size="sm"
        tone="neutral"
        data-onboarding-id="schedule-drafts"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        disabled={blocked || !hasDrafts}
        onClick={() => (menuOpen ? closeMenu() : setMenuOpen(true))}
      >
        {running === "schedule" ? (
          <>
            <Spinner className="h-[12px] w-[12px] border-2" /> Agendando…
          </>
        ) : (
          <>
            Agendar <ChevronDownIcon size={12} />
          </>
        )}
      </PillButton>
      <PillButton size="sm" tone="ghost" disabled={blocked} onClick={onDiscard}>
        Descartar
      </PillButton>
      <Menu
        open={menuOpen}
        anchorRef={scheduleButton}
        onClose={closeMenu}
        label="A partir de"
        prefer="above"
        className="min-w-[13rem]"
      >
        <div className="px-[0.75rem] pt-[0.35rem] pb-[0.2rem] text-[0.7rem] font-semibold tracking-wide text-muted uppercase">
          A partir de
        </div>
        {startingDateOptions(new Date(), restrictToToday).map((option) => (
          <MenuItem
            key={option.key}
            data-onboarding-id={option.key === "today" ? "schedule-option-today" : undefined}
            onClick={() => void approve("schedule", option.startingDate)}
          >
            {option.label}
          </MenuItem>
        ))}
        {!restrictToToday && <MenuSeparator />}
        {!restrictToToday &&
          (customDate === null ? (
            <MenuItem onClick={() => setCustomDate("")}>Outra data…</MenuItem>
          ) : (
            <div className="flex items-center gap-[0.4rem] px-[0.6rem] py-[0.3rem]">
              <input
                type="date"
                aria-label="Outra data"
                autoFocus
                value={customDate}
                onChange={(event) => setCustomDate(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key !== "Enter") return;
                  event.preventDefault();
                  if (customDate) approveOn(parseDateField(customDate));
                }}
                className="min-w-0 flex-1 rounded border border-line bg-planner px-[0.4rem] py-[0.2rem] text-[0.8rem] text-ink [color-scheme:dark]"
              />
              <PillButton
                size="sm"
                tone="primary"
                disabled={!customDate}
                onClick={() => approveOn(parseDateField(customDate))}
              >
                Ok
              </PillButton>
            </div>
          ))}
      </Menu>
    </div>
  );
}
