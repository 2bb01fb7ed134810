import { memo } from "react";
import { DayPartList } from "@/screens/day-list/day-part-list";
import type {
  AssistantPanelSlotProps,
  GoogleCalendarsSlotProps,
  PlannerSlots,
} from "@/screens/planner/planner-slots";
import { SettingsDialog } from "@/screens/settings/settings-dialog";
import { TaskList } from "@/screens/task-panel/task-list";
import { TourLayer } from "@/screens/tour/tour-layer";
import { WeekView } from "@/screens/week-calendar/week-view";
import { lazyComponent } from "./lazy-component";

// Opened on demand, so loaded on demand.
const AssistantPanel = lazyComponent<AssistantPanelSlotProps>(() =>
  import("@/screens/assistant/assistant-panel").then((module) => module.AssistantPanel),
);
const CalendarSelectionPanel = lazyComponent<GoogleCalendarsSlotProps>(() =>
  import("@/screens/settings/calendar-selection-panel").then(
    (module) => module.CalendarSelectionPanel,
  ),
);

/** The screens the planner page hosts. */
export const plannerSlots: PlannerSlots = {
  // Memoised: the page re-renders at pointer speed while a card is dragged on the grid.
  TaskPanel: memo(TaskList),
  AssistantPanel,
  DayList: DayPartList,
  WeekGrid: WeekView,
  Settings: SettingsDialog,
  GoogleCalendars: CalendarSelectionPanel,
  Tour: TourLayer,
};
