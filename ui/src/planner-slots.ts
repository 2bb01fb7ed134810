import { memo } from "react";
import { AssistantPanel } from "@/screens/assistant/assistant-panel";
import { DayPartList } from "@/screens/day-list/day-part-list";
import type { PlannerSlots } from "@/screens/planner/planner-slots";
import { CalendarSelectionPanel } from "@/screens/settings/calendar-selection-panel";
import { SettingsDialog } from "@/screens/settings/settings-dialog";
import { TaskList } from "@/screens/task-panel/task-list";
import { TourLayer } from "@/screens/tour/tour-layer";
import { WeekView } from "@/screens/week-calendar/week-view";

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
