import { useRef, useState } from "react";
import { ChevronDownIcon } from "@/foundation/widgets/icons";
import { Menu, MenuHeading, MenuItem, MenuSeparator } from "@/foundation/widgets/menu";
import { PillButton } from "@/foundation/widgets/pill-button";
import { Spinner } from "@/foundation/widgets/spinner";
import { OtherDateItem } from "@/planner/scheduling/other-date-item";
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
  const scheduleButton = useRef<HTMLButtonElement>(null);

  const closeMenu = () => setMenuOpen(false);
  const approve = async (kind: Exclude<Running, null>, startingDate?: string) => {
    closeMenu();
    setRunning(kind);
    try {
      await onApprove(startingDate);
    } finally {
      setRunning(null);
    }
  };
  const approveOn = (day: Date) => void approve("schedule", day.toISOString());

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
        <MenuHeading>A partir de</MenuHeading>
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
        {!restrictToToday && <OtherDateItem onChoose={approveOn} />}
      </Menu>
    </div>
  );
}
