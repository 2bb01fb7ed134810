import { memo, useCallback, useDeferredValue, useEffect, useMemo, useState } from "react";
import { useAuth } from "@/foundation/auth/use-auth";
import { IconButton } from "@/foundation/widgets/icon-button";
import { PanelLeftIcon } from "@/foundation/widgets/icons";
import { useActiveTaskSync } from "@/foundation/events/use-active-task-sync";
import { lazyComponent } from "@/foundation/shell/lazy-component";
import { useUser } from "@/foundation/user/use-user";
import { addDays, showsDay, startOfDay } from "@/planner/helpers/displayed-days";
import { useActiveEvent } from "@/planner/helpers/use-active-event";
import { weekRange } from "@/planner/helpers/week-range";
import { useOperationDeps } from "@/planner/operations/use-operation-deps";
import { useRepeatFlow } from "@/planner/recurrence/use-repeat-flow";
import type { PlannerSnapshot } from "@/planner/operations/planner-snapshot";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import { useCalendarItems } from "@/planner/store/use-calendar-items";
import { useGoogleCalendar } from "@/planner/store/use-google-calendar";
import { usePlannerTour } from "@/planner/tour/use-planner-tour";
import type { AssistantPanelProps } from "@/screens/assistant/assistant-panel";
import { DayPartList } from "@/screens/day-list/day-part-list";
import { TaskList } from "@/screens/task-panel/task-list";
import { TourLayer } from "@/screens/tour/tour-layer";
import { WeekView } from "@/screens/week-calendar/week-view";
import { AssistantColumn } from "./assistant-column";
import { PlannerHeader } from "./planner-header";
import type { PlannerMenuEntry } from "./planner-menu";
import { usePageItems } from "./use-page-items";
import { usePlannerPreferences } from "./use-planner-preferences";
import { useScheduleUpdates } from "./use-schedule-updates";
import { useSettingsHosting } from "./use-settings-hosting";
import { usePanelWidth } from "./use-panel-width";
import { usePlannerLayout } from "./use-planner-layout";
import { TaskPanelDrawer } from "./task-panel-drawer";
import { useTourReveal } from "./use-tour-reveal";
import { usePanelClock } from "./use-panel-clock";
import { useViewHandlers } from "./use-view-handlers";

// Opened on demand, so loaded on demand.
const AssistantPanel = lazyComponent<AssistantPanelProps>(() =>
  import("@/screens/assistant/assistant-panel").then((module) => module.AssistantPanel),
);
// Memoised: the page re-renders at pointer speed while a card is dragged on the grid.
const TaskPanel = memo(TaskList);

/**
 * The signed-in user's home: the task panel, the central view and the header that switches it.
 * The page owns every change; the views only report what the user did.
 */
export function PlannerPage() {
  const data = useCalendarData();
  const { ensureLoaded, refetchTasks, refetchSchedulesWithoutTasks, applyTaskPatch, tasks } = data;
  const deps = useOperationDeps();
  const { user, error: userError, eventTypes } = useUser();
  const { logout } = useAuth();
  const { items, patchItem } = usePageItems(useCalendarItems());
  const preferences = usePlannerPreferences();
  const [focusDate, setFocusDate] = useState(() => startOfDay(new Date()));
  // The week the grid shows; the Google events of this range are fetched.
  const [week, setWeek] = useState(() => weekRange(new Date()));
  const googleCalendar = useGoogleCalendar(week.start, week.end);
  const onWeekChange = useCallback((start: Date, end: Date) => setWeek({ start, end }), []);
  const [assistantOpen, setAssistantOpen] = useState(false);
  const layout = usePlannerLayout();
  // Only read where the panel is folded into its button.
  const [panelOpen, setPanelOpen] = useState(false);
  const settingsHosting = useSettingsHosting(googleCalendar);
  const assistantWidth = usePanelWidth();
  const onAssistantChange = useCallback(() => {
    void refetchTasks();
    void refetchSchedulesWithoutTasks();
  }, [refetchTasks, refetchSchedulesWithoutTasks]);
  const openAssistant = useCallback(() => setAssistantOpen(true), []);
  const tour = usePlannerTour({
    userId: user?.id ?? "",
    onboarded: Boolean(user?.onboardingCompletedAt),
    assistantOpen,
    openAssistant,
    items,
    taskCount: tasks.length,
    hasLoadedTasks: data.hasLoadedTasks,
    deps,
  });

  useTourReveal({
    step: tour.step,
    layout,
    viewMode: preferences.viewMode,
    setViewMode: preferences.setViewMode,
    showToday: () => setFocusDate(startOfDay(new Date())),
    setPanelOpen,
    setAssistantOpen,
  });

  useEffect(() => {
    void ensureLoaded();
  }, [ensureLoaded]);
  useScheduleUpdates(patchItem);

  const active = useActiveEvent(items);
  useActiveTaskSync(
    useMemo(
      () =>
        active && {
          ...active.event,
          timeRemaining: active.timeRemaining,
          progress: active.progress,
        },
      [active],
    ),
  );

  const snapshot: PlannerSnapshot = useMemo(
    () => ({
      tasks: data.tasks,
      schedulesWithoutTasks: data.schedulesWithoutTasks,
      categories: data.categories,
      items,
    }),
    [data.tasks, data.schedulesWithoutTasks, data.categories, items],
  );

  const dayWindow = useMemo(
    () => ({ startTime: user?.startTime, endTime: user?.endTime }),
    [user?.startTime, user?.endTime],
  );
  // Handed to the central view (the day-part list or the week grid) when it is mounted.
  const repeat = useRepeatFlow(deps, data.series);
  const handlers = useViewHandlers(deps, snapshot, dayWindow, repeat.actions);

  const onEventUpdate = useCallback(
    (id: string, patch: Partial<CalendarItem>) => {
      patchItem(id, patch);
      if (patch.status === undefined) return;
      applyTaskPatch(
        id,
        patch.status === "Completed"
          ? { status: patch.status, conclusionDate: deps.now().toISOString() }
          : { status: patch.status },
      );
    },
    [patchItem, applyTaskPatch, deps],
  );

  const activeItem = active?.event;

  const assistantSwitch = assistantOpen ? "Fechar painel do agente" : "Abrir painel do agente";
  const menu: PlannerMenuEntry[][] = [
    [
      {
        label: assistantSwitch,
        title: assistantSwitch,
        onboardingId: "agent-toggle",
        onSelect: () => setAssistantOpen((open) => !open),
      },
    ],
    [
      settingsHosting.google,
      { label: "Iniciar tour", title: "Refazer o tour guiado", onSelect: tour.restart },
      settingsHosting.settings,
      { label: "Sair", title: "Sair", onSelect: () => void logout().catch(() => {}) },
    ],
  ];

  const today = startOfDay(new Date());
  // The panel (memoised) draws from a deferred copy of the items with steady props: while
  // a card follows the pointer on the grid, the list catches up in idle time, not on every move.
  const panelItems = useDeferredValue(items);
  const panelNow = usePanelClock();
  const onTaskDelete = useCallback(() => {}, []);
  const onPanelRefetch = useCallback(() => void refetchTasks(), [refetchTasks]);
  const taskPanel = (
    <TaskPanel
      events={panelItems}
      allTasks={tasks}
      selectedDate={panelNow}
      onEventUpdate={onEventUpdate}
      onTaskDelete={onTaskDelete}
      onRefetch={onPanelRefetch}
    />
  );
  return (
    <div
      data-agent-chat-open=""
      className="flex h-screen w-full overflow-hidden bg-planner text-ink"
    >
      {layout.panel === "beside" && taskPanel}
      {layout.panel === "button" && panelOpen && (
        <TaskPanelDrawer onClose={() => setPanelOpen(false)}>{taskPanel}</TaskPanelDrawer>
      )}
      <main className="flex min-w-0 flex-1 flex-col">
        <PlannerHeader
          viewMode={preferences.viewMode}
          onViewMode={preferences.setViewMode}
          focusDate={focusDate}
          dayControls={{
            todayShown: showsDay(focusDate, preferences.dayCount, today),
            dayCount: preferences.dayCount,
            onToday: () => setFocusDate(today),
            onStep: (days) => setFocusDate((current) => addDays(current, days)),
            onDayCount: preferences.setDayCount,
          }}
          offline={Boolean(userError) || Boolean(data.tasksError)}
          activeTitle={activeItem ? activeItem.title : null}
          onStartActive={() => activeItem && handlers.onStartTask(activeItem)}
          menu={menu}
          leading={
            layout.panel === "button" && (
              <IconButton
                label="Abrir painel de tarefas"
                aria-expanded={panelOpen}
                onClick={() => setPanelOpen(true)}
                className="h-[2rem] w-[2rem]"
              >
                <PanelLeftIcon size={18} />
              </IconButton>
            )
          }
        />
        <div className="min-h-0 flex-1 overflow-auto">
          {preferences.viewMode === "grid" && (
            <WeekView
              {...handlers}
              events={items}
              tasks={tasks}
              categories={data.categories}
              eventTypes={eventTypes}
              isLoading={!data.hasLoadedTasks && !data.hasLoadedGoogle}
              tourEventIds={tour.tourItems ?? undefined}
              onWeekChange={onWeekChange}
              onEventUpdate={onEventUpdate}
              onEventDragEnd={(id, item) => handlers.onEventDragEnd(id, item.start, item.end)}
            />
          )}
          {preferences.viewMode === "list" && (
            <DayPartList
              items={items}
              focusDate={focusDate}
              dayCount={preferences.dayCount}
              onToggleCompletion={handlers.onToggleCompletion}
              onStartTask={handlers.onStartTask}
              onRemoveFromDay={handlers.onRemoveEvent}
              onOpenAssistant={openAssistant}
              tourItemIds={tour.tourItems ?? undefined}
            />
          )}
        </div>
      </main>
      {assistantOpen && (
        <AssistantColumn
          width={assistantWidth.width}
          onResize={assistantWidth.setWidth}
          drawer={layout.assistant === "drawer"}
        >
          <AssistantPanel
            open
            onClose={() => setAssistantOpen(false)}
            onChange={onAssistantChange}
            prefillText={tour.prefill}
            onPrefillConsumed={tour.onPrefillConsumed}
            autoSend={tour.autoSend}
            newConversationSignal={tour.newConversation}
            restrictToToday={false}
          />
        </AssistantColumn>
      )}
      {settingsHosting.dialogs}
      {repeat.dialog}
      <TourLayer
        step={tour.step}
        onAdvance={tour.advance}
        onSkip={tour.skip}
        toast={tour.toast}
        onToastClose={tour.hideToast}
        assistantOpen={assistantOpen && layout.assistant === "beside"}
      />
    </div>
  );
}
