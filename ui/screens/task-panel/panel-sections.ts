import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import type { CalendarItem } from "@/planner/store/calendar-item";
import type { PendingTitles, StatusOverrides } from "./panel-overrides";

const MINUTE_MS = 60_000;
export const UNNAMED_GROUP = "Outros";

/** One row of the panel: the task and the calendar item it is shown as. */
export interface PanelEntry {
  task: Task;
  item: CalendarItem;
}

export interface PanelGroup {
  name: string;
  /** The first category id among its tasks; none makes it a plain group. */
  categoryId: string | null;
  entries: PanelEntry[];
  completed: number;
}

export interface PanelSections {
  backlog: PanelGroup[];
  overdue: PanelGroup[];
  /** Backlog tasks still open, for the section's header. */
  backlogOpen: number;
  overdueCount: number;
}

export interface SectionInputs {
  tasks: readonly Task[];
  categories: readonly Category[];
  /** The reference day; the page passes the current date and time. */
  selectedDate: Date;
  now: Date;
  overrides: StatusOverrides;
  pendingTitles: PendingTitles;
}

/** How the panel shows a task: its slot, or the reference date stretched by its estimate. */
export function panelItem(
  task: Task,
  selectedDate: Date,
  override?: "ToDo" | "Completed",
  pendingTitle?: string,
): CalendarItem {
  const start = task.schedule ? new Date(task.schedule.startDate) : new Date(selectedDate);
  const end = task.schedule
    ? new Date(task.schedule.endDate)
    : new Date(selectedDate.getTime() + (task.estimate ? task.estimate * MINUTE_MS : 0));
  return {
    id: task.id,
    title: pendingTitle ?? task.title,
    start,
    end,
    type: task.group,
    categoryId: task.categoryId ?? undefined,
    taskType: task.type,
    comment: task.comment ? task.comment : null,
    status: override ?? (task.status === "Completed" ? "Completed" : "ToDo"),
  };
}

function byGroup(
  entries: readonly PanelEntry[],
  order: ReadonlyMap<string, number>,
  categories: readonly Category[],
): PanelGroup[] {
  const groups = new Map<string, PanelEntry[]>();
  for (const entry of entries) {
    const name = entry.item.type === "" ? UNNAMED_GROUP : entry.item.type;
    groups.set(name, [...(groups.get(name) ?? []), entry]);
  }
  const rank = (entry: PanelEntry) =>
    entry.task.schedule ? 0 : entry.task.type === "quick" ? 1 : 2;
  const sorted = [...groups].map(([name, members]): PanelGroup => {
    const list = [...members].sort(
      (a, b) =>
        rank(a) - rank(b) ||
        (a.task.schedule && b.task.schedule
          ? a.item.start.getTime() - b.item.start.getTime()
          : 0) ||
        (order.get(a.task.id) ?? 0) - (order.get(b.task.id) ?? 0),
    );
    return {
      name,
      categoryId: list.find((entry) => entry.task.categoryId)?.task.categoryId ?? null,
      entries: list,
      completed: list.filter((entry) => entry.item.status === "Completed").length,
    };
  });
  const categoryRank = new Map(categories.map((category, index) => [category.name, index]));
  return sorted.sort((a, b) => {
    const ra = categoryRank.get(a.name);
    const rb = categoryRank.get(b.name);
    if (ra !== undefined && rb !== undefined) return ra - rb;
    if (ra !== undefined) return -1;
    if (rb !== undefined) return 1;
    return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
  });
}

const pad = (value: number) => String(value).padStart(2, "0");
const localDay = (date: Date) =>
  `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

/**
 * The Backlog (unscheduled tasks, plus those completed since the start of the reference day) and
 * the overdue tasks (open, with a slot that has ended), each grouped by category.
 */
export function buildPanelSections(inputs: SectionInputs): PanelSections {
  const { tasks, categories, selectedDate, now, overrides, pendingTitles } = inputs;
  const startOfDay = new Date(
    selectedDate.getFullYear(),
    selectedDate.getMonth(),
    selectedDate.getDate(),
  ).getTime();
  const order = new Map(tasks.map((task, index) => [task.id, index]));
  const day = localDay(selectedDate);
  const backlog: PanelEntry[] = [];
  const overdue: PanelEntry[] = [];
  for (const task of tasks) {
    const item = panelItem(task, selectedDate, overrides[task.id], pendingTitles[task.id]);
    const done = item.status === "Completed";
    if (!task.schedule) {
      // A repeating task without a time waits for its own day: the series is materialised
      // weeks ahead, and those copies are not to-dos yet.
      if (task.occurrenceDate && task.occurrenceDate > day) continue;
      const doneToday =
        done &&
        task.conclusionDate !== null &&
        new Date(task.conclusionDate).getTime() >= startOfDay;
      if (!done || doneToday) backlog.push({ task, item });
    } else if (!done && item.end.getTime() < now.getTime()) {
      overdue.push({ task, item });
    }
  }
  return {
    backlog: byGroup(backlog, order, categories),
    overdue: byGroup(overdue, order, categories),
    backlogOpen: backlog.filter((entry) => entry.item.status !== "Completed").length,
    overdueCount: overdue.length,
  };
}
