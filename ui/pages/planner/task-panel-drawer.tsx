import type { ReactNode } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { CrossIcon } from "@/foundation/widgets/cross-icon";

/**
 * The task panel over the planner's left edge in a narrow window: a press on the dimmed planner
 * beside it, its close button or Escape puts it away.
 */
export function TaskPanelDrawer({ onClose, children }: { onClose(): void; children: ReactNode }) {
  return (
    <div
      className="fixed inset-0 z-[200] flex"
      onKeyDown={(event) => {
        if (event.key === "Escape" && !event.defaultPrevented) onClose();
      }}
    >
      <div className="relative h-full max-w-[calc(100vw-3rem)] shadow-2xl">
        {children}
        <IconButton
          label="Fechar painel de tarefas"
          onClick={onClose}
          className="absolute top-[0.75rem] right-[0.75rem] h-[2rem] w-[2rem]"
        >
          <CrossIcon size={14} />
        </IconButton>
      </div>
      <div aria-hidden="true" className="h-full flex-1 bg-black/40" onClick={onClose} />
    </div>
  );
}
