import { IconButton } from "@/foundation/widgets/icon-button";
import { GridIcon, ListIcon } from "@/foundation/widgets/icons";
import type { ViewMode } from "./planner-preferences";

const VIEWS: Array<{ mode: ViewMode; label: string; icon: React.ReactNode }> = [
  { mode: "list", label: "Visualização em lista", icon: <ListIcon /> },
  { mode: "grid", label: "Visualização em calendário", icon: <GridIcon /> },
];

export function ViewSwitch({ mode, onChange }: { mode: ViewMode; onChange(mode: ViewMode): void }) {
  return (
    <div className="flex items-center gap-[0.15rem] rounded-lg bg-surface p-[0.2rem]">
      {VIEWS.map((view) => (
        <IconButton
          key={view.mode}
          label={view.label}
          aria-pressed={mode === view.mode}
          onClick={() => onChange(view.mode)}
          className="h-[1.9rem] w-[1.9rem] aria-pressed:bg-primary aria-pressed:text-white"
        >
          {view.icon}
        </IconButton>
      ))}
    </div>
  );
}
