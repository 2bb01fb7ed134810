import type { ReactNode } from "react";
import { ActiveTaskButton } from "./active-task-button";
import { DayControls, type DayControlsProps } from "./day-controls";
import { OfflinePill } from "./offline-pill";
import { PlannerMenu, type PlannerMenuEntry } from "./planner-menu";
import type { ViewMode } from "./planner-preferences";
import { ViewSwitch } from "./view-switch";

const headingFormat = new Intl.DateTimeFormat("pt-BR", {
  weekday: "long",
  day: "numeric",
  month: "long",
});

export interface PlannerHeaderProps {
  viewMode: ViewMode;
  onViewMode(mode: ViewMode): void;
  focusDate: Date;
  dayControls: DayControlsProps;
  offline: boolean;
  activeTitle: string | null;
  onStartActive(): void;
  menu: PlannerMenuEntry[][];
  /** Extra controls a screen places before the menu. */
  extra?: ReactNode;
  /** A control before the heading (the folded task panel's button in a narrow window). */
  leading?: ReactNode;
}

/** The top of the main column; pressing and dragging on it moves the window. */
export function PlannerHeader(props: PlannerHeaderProps) {
  const list = props.viewMode === "list";
  const single = list && props.dayControls.dayCount === 1;
  return (
    <header data-window-drag="" className="shrink-0 px-[1.5rem] pt-[1.75rem] pb-[0.75rem]">
      <div className={`flex items-center gap-[0.75rem] ${single ? "mx-auto w-[80%]" : "w-full"}`}>
        {props.leading}
        {list ? (
          <h1 className="m-0 truncate font-display text-[1.5rem] font-normal text-white">
            {headingFormat.format(props.focusDate)}
          </h1>
        ) : (
          <span aria-hidden="true" />
        )}
        <div className="flex-1" />
        {props.offline && <OfflinePill />}
        {list && <DayControls {...props.dayControls} />}
        <ViewSwitch mode={props.viewMode} onChange={props.onViewMode} />
        {props.extra}
        {props.activeTitle !== null && (
          <ActiveTaskButton title={props.activeTitle} onStart={props.onStartActive} />
        )}
        <PlannerMenu groups={props.menu} />
      </div>
    </header>
  );
}
