import {
  memo,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type DragEvent,
  type RefObject,
  type SetStateAction,
} from "react";
import type { Task } from "@/api/records/task-records";
import { useUser } from "@/foundation/user/use-user";
import { PlusIcon } from "@/foundation/widgets/icons";
import { useCategoryEditing } from "@/planner/categories/use-category-editing";
import { draggedTaskFrom, TASK_DRAG_TYPE } from "@/planner/drag/dragged-task";
import { setTransparentDragImage } from "@/planner/drag/transparent-drag-image";
import { useTaskDrag } from "@/planner/drag/use-task-drag";
import { startTask } from "@/planner/helpers/start-task";
import * as seriesOperations from "@/planner/operations/series-operations";
import * as operations from "@/planner/operations/task-operations";
import { useOperationDeps } from "@/planner/operations/use-operation-deps";
import type { SeriesChanges } from "@/api/records/series-records";
import { repeatTextOf } from "@/planner/recurrence/series-of";
import { useRepeatFlow } from "@/planner/recurrence/use-repeat-flow";
import type { CalendarItem } from "@/planner/store/calendar-item";
import { useCalendarData } from "@/planner/store/use-calendar-data";
import { AddTaskRow } from "./add-task-row";
import { GroupBlock } from "./group-block";
import { TaskPanelContext, type TaskPanelControls } from "./panel-context";
import { sameMenu, type PanelMenu } from "./panel-menus";
import {
  prunePendingTitles,
  pruneStatusOverrides,
  type PendingTitles,
  type StatusOverrides,
} from "./panel-overrides";
import { PanelBrand } from "./panel-brand";
import { buildPanelSections, type PanelGroup } from "./panel-sections";
import { SectionHeader } from "./section-header";
import { useCollapsedSections } from "./use-collapsed-sections";
import { useQuickAdd } from "./use-quick-add";
import { useTaskPanelEvents } from "./use-task-panel-events";

export interface TaskListProps {
  events: CalendarItem[];
  allTasks: Task[];
  selectedDate: Date;
  onEventUpdate(id: string, patch: { status: "ToDo" | "Completed" }): void;
  onTaskDelete(id: string): void;
  onRefetch(): void;
}

/** The planner's left column: the Backlog and the overdue tasks, with quick add and editing. */
export function TaskList({
  events,
  allTasks,
  selectedDate,
  onEventUpdate,
  onTaskDelete,
  onRefetch,
}: TaskListProps) {
  useTaskPanelEvents(events, onEventUpdate, onRefetch);
  const [pendingTitles, setPendingTitles] = useState<PendingTitles>({});
  const [seen, setSeen] = useState({ allTasks, events });
  if (seen.allTasks !== allTasks || seen.events !== events) {
    setSeen({ allTasks, events });
    setPendingTitles((current) => prunePendingTitles(current, allTasks, events));
  }
  // No row shows the calendar items; only scheduling a task on a day reads them. Handing them
  // over by reference keeps every row still while a card follows the pointer on the week grid.
  const latestEvents = useRef(events);
  useEffect(() => {
    latestEvents.current = events;
  });
  return (
    <PanelBody
      events={latestEvents}
      allTasks={allTasks}
      selectedDate={selectedDate}
      onEventUpdate={onEventUpdate}
      onTaskDelete={onTaskDelete}
      pendingTitles={pendingTitles}
      setPendingTitles={setPendingTitles}
    />
  );
}

interface PanelBodyProps extends Omit<TaskListProps, "events" | "onRefetch"> {
  events: RefObject<readonly CalendarItem[]>;
  pendingTitles: PendingTitles;
  setPendingTitles: Dispatch<SetStateAction<PendingTitles>>;
}

const PanelBody = memo(function PanelBody({
  events,
  allTasks,
  selectedDate,
  onEventUpdate,
  onTaskDelete,
  pendingTitles,
  setPendingTitles,
}: PanelBodyProps) {
  const { categories, series } = useCalendarData();
  const deps = useOperationDeps();
  const { actions: repeat, dialog: repeatDialog } = useRepeatFlow(deps, series);
  const { user } = useUser();
  const { draggingTask, setDraggingTask } = useTaskDrag();
  const { collapsed, toggle } = useCollapsedSections();

  const [menu, setMenu] = useState<PanelMenu | null>(null);
  const [openComment, setOpenComment] = useState<string | null>(null);
  const [dropGroup, setDropGroup] = useState<string | null>(null);
  const [backlogDrop, setBacklogDrop] = useState(false);
  const [overrides, setOverrides] = useState<StatusOverrides>({});

  // Newer task data wins over what the panel set itself.
  const [seenTasks, setSeenTasks] = useState(allTasks);
  if (seenTasks !== allTasks) {
    setSeenTasks(allTasks);
    setOverrides((current) => pruneStatusOverrides(current, allTasks));
  }

  const categoryEditing = useCategoryEditing(deps, categories, allTasks);
  const { cancelEdit } = categoryEditing;
  const closeMenus = useCallback(() => {
    setMenu(null);
    cancelEdit();
  }, [cancelEdit]);
  const quickAdd = useQuickAdd(
    deps,
    categories,
    menu?.kind === "entry-estimate" || menu?.kind === "bottom-category",
    closeMenus,
  );

  const sections = useMemo(
    () =>
      buildPanelSections({
        tasks: allTasks,
        categories,
        selectedDate,
        now: selectedDate,
        overrides,
        pendingTitles,
      }),
    [allTasks, categories, selectedDate, overrides, pendingTitles],
  );

  const setOverride = (task: Task, status: "ToDo" | "Completed") => {
    if (task.type === "quick") setOverrides((current) => ({ ...current, [task.id]: status }));
  };

  const taskOf = (id: string) => allTasks.find((task) => task.id === id);
  const categoryOf = (group: PanelGroup) =>
    categories.find((category) => category.id === group.categoryId);

  /**
   * A change to an occurrence of a series asks which occurrences it reaches and goes to the
   * series; false for a task of its own, which the caller changes as before.
   */
  const changeInSeries = (task: Task, changes: SeriesChanges, onCancel = () => {}) => {
    if (!task.seriesId) return false;
    void repeat.askScope({ title: "Alterar tarefa repetida" }).then((scope) => {
      if (scope) void seriesOperations.changeSeries(deps, task, scope, changes);
      else onCancel();
    });
    return true;
  };

  const controls: TaskPanelControls = {
    tasks: allTasks,
    categories,
    menu,
    toggleMenu: (next) => setMenu((current) => (sameMenu(current, next) ? null : next)),
    closeMenus,
    openComment,
    toggleComment: (id) => setOpenComment((current) => (current === id ? null : id)),
    quickAdd,
    categoryEditing,
    draggingTask,
    dropGroup,
    rename({ task, item }, text) {
      const title = text.trim();
      if (title === "" || title === item.title) return;
      const dropPending = () =>
        setPendingTitles((current) => {
          const rest = { ...current };
          delete rest[task.id];
          return rest;
        });
      setPendingTitles((current) => ({ ...current, [task.id]: title }));
      if (changeInSeries(task, { title }, dropPending)) return;
      void operations.renameTask(deps, task, title, dropPending);
    },
    toggleCompletion({ task, item }) {
      const target = item.status === "Completed" ? "ToDo" : "Completed";
      const previous = item.status;
      setOverride(task, target);
      onEventUpdate(task.id, { status: target });
      void operations.setTaskCompletion(deps, task, target, () => {
        setOverride(task, previous);
        onEventUpdate(task.id, { status: previous });
      });
    },
    remove({ task }) {
      if (task.seriesId) {
        void repeat.askScope({ title: "Excluir tarefa repetida" }).then(async (scope) => {
          if (!scope) return;
          if (await seriesOperations.deleteFromSeries(deps, task, scope)) onTaskDelete(task.id);
        });
        return;
      }
      void operations.deleteTask(deps, task).then(() => onTaskDelete(task.id));
    },
    setDuration({ task }, choice) {
      setMenu(null);
      if (changeInSeries(task, { estimate: choice.minutes, type: choice.type })) return;
      void operations.changeTaskDuration(deps, task, choice);
    },
    schedule({ task }, day) {
      setMenu(null);
      const current = taskOf(task.id);
      if (!current) return;
      void operations.scheduleTaskOnDay(deps, current, day, events.current, {
        startTime: user?.startTime,
        endTime: user?.endTime,
      });
    },
    changeCategory({ task }, name) {
      closeMenus();
      if (changeInSeries(task, { group: name })) return;
      void operations.changeTaskCategory(deps, task, name, categories);
    },
    repeatText: ({ task }) => repeatTextOf(series, task),
    repeatCurrent: ({ task }) => repeat.current(task),
    repeatPreset({ task }, rule) {
      setMenu(null);
      repeat.choosePreset(task, rule);
    },
    repeatCustom({ task }) {
      setMenu(null);
      repeat.openEditor(task);
    },
    start({ item }) {
      void startTask(item, allTasks);
    },
    startDrag({ task }, event: DragEvent) {
      setDraggingTask(draggedTaskFrom(task));
      event.dataTransfer.setData(TASK_DRAG_TYPE, task.id);
      event.dataTransfer.effectAllowed = "move";
      setTransparentDragImage(event.dataTransfer);
    },
    endDrag() {
      setDraggingTask(null);
      setDropGroup(null);
      setBacklogDrop(false);
    },
    groupDragOver(group, event) {
      const category = categoryOf(group);
      if (!draggingTask || draggingTask.scheduleId || !category) return;
      if (draggingTask.categoryId === category.id) return;
      event.preventDefault();
      event.stopPropagation();
      event.dataTransfer.dropEffect = "move";
      setDropGroup(group.name);
    },
    groupDragLeave(group) {
      setDropGroup((current) => (current === group.name ? null : current));
    },
    dropOnGroup(group, event) {
      const category = categoryOf(group);
      const dragged = draggingTask;
      if (!dragged || dragged.scheduleId || !category) return;
      event.preventDefault();
      event.stopPropagation();
      setDropGroup(null);
      setDraggingTask(null);
      const task = taskOf(dragged.id);
      if (task) void operations.moveTaskToCategory(deps, task, category);
    },
  };

  const backlogDragOver = (event: DragEvent) => {
    if (!draggingTask?.scheduleId) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    setBacklogDrop(true);
  };
  const backlogDropped = (event: DragEvent) => {
    const dragged = draggingTask;
    if (!dragged?.scheduleId) return;
    event.preventDefault();
    setBacklogDrop(false);
    setDraggingTask(null);
    const task = taskOf(dragged.id);
    if (task) void operations.unscheduleTask(deps, task);
  };

  const renderGroups = (groups: PanelGroup[], section: "backlog" | "overdue") =>
    groups.map((group) => (
      <GroupBlock key={group.name} group={group} section={section} today={selectedDate} />
    ));

  return (
    <TaskPanelContext.Provider value={controls}>
      {/* Contained, on a layer of its own: a card dragged on the grid leaves the panel's paint
          alone. That also makes the panel the box its fixed children are placed in, so whatever
          floats over the page opens through Popover. */}
      <aside
        data-onboarding-id="task-list-panel"
        aria-label="Tarefas"
        className="flex h-full w-[clamp(14rem,28vw,24rem)] shrink-0 flex-col border-r border-line bg-planner pt-[1.75rem] [will-change:transform] [contain:strict]"
      >
        <PanelBrand />
        <div className="flex min-h-0 flex-1 flex-col gap-[1rem] overflow-y-auto px-[0.9rem] pb-[1.5rem]">
          <div>
            <SectionHeader
              title="Backlog"
              count={sections.backlogOpen > 0 ? sections.backlogOpen : null}
              collapsed={collapsed.backlog}
              onToggle={() => toggle("backlog")}
            />
            {!collapsed.backlog && (
              <div
                data-testid="backlog-body"
                onDragOver={backlogDragOver}
                onDragLeave={() => setBacklogDrop(false)}
                onDrop={backlogDropped}
                className={`flex min-h-[2rem] flex-col gap-[0.6rem] rounded-lg transition-colors ${backlogDrop ? "bg-primary/10 ring-2 ring-primary/60" : ""}`}
              >
                {renderGroups(sections.backlog, "backlog")}
                {quickAdd.entry.bottomOpen ? (
                  <AddTaskRow bottom />
                ) : (
                  <button
                    type="button"
                    title="Criar nova tarefa"
                    onClick={quickAdd.openBottomRow}
                    className="flex cursor-pointer items-center gap-[0.4rem] rounded-lg px-[0.5rem] py-[0.4rem] text-[0.8rem] text-muted hover:bg-white/5 hover:text-white"
                  >
                    <PlusIcon size={12} />
                    Nova tarefa
                  </button>
                )}
              </div>
            )}
          </div>
          {sections.overdueCount > 0 && (
            <div>
              <SectionHeader
                title="Atrasadas"
                count={sections.overdueCount}
                collapsed={collapsed.overdue}
                onToggle={() => toggle("overdue")}
              />
              {!collapsed.overdue && (
                <div className="flex flex-col gap-[0.6rem]">
                  {renderGroups(sections.overdue, "overdue")}
                </div>
              )}
            </div>
          )}
        </div>
      </aside>
      {repeatDialog}
    </TaskPanelContext.Provider>
  );
});
