import { CrossIcon } from "@/foundation/widgets/cross-icon";
import { IconButton } from "@/foundation/widgets/icon-button";
import { ClockIcon, PlusIcon } from "@/foundation/widgets/icons";
import { SpeechBubbleIcon } from "./assistant-icons";

export interface PanelHeaderProps {
  title: string;
  historyShown: boolean;
  onNew(): void;
  onToggleHistory(): void;
  onClose(): void;
}

const SQUARE = "h-[1.9rem] w-[1.9rem]";

export function PanelHeader({
  title,
  historyShown,
  onNew,
  onToggleHistory,
  onClose,
}: PanelHeaderProps) {
  return (
    <header className="flex shrink-0 items-center gap-[0.5rem] border-b border-line px-[0.75rem] pt-[1rem] pb-[0.6rem]">
      <span className="text-primary-light">
        <SpeechBubbleIcon size={18} />
      </span>
      <h2 className="m-0 min-w-0 flex-1 truncate text-[0.95rem] font-semibold text-white">
        {title}
      </h2>
      <IconButton label="Nova conversa" onClick={onNew} className={SQUARE}>
        <PlusIcon size={16} />
      </IconButton>
      <IconButton
        label="Histórico de conversas"
        aria-pressed={historyShown}
        onClick={onToggleHistory}
        className={`${SQUARE} ${historyShown ? "bg-primary/20 text-primary-light" : ""}`}
      >
        <ClockIcon size={16} />
      </IconButton>
      <IconButton
        label="Fechar (calendário volta a ocupar 100%)"
        onClick={onClose}
        className={SQUARE}
      >
        <CrossIcon size={14} />
      </IconButton>
    </header>
  );
}
