import { createContext, useContext, type DragEvent } from "react";
import type { Category } from "@/api/records/category-records";
import type { Task } from "@/api/records/task-records";
import type { CategoryEditingControls } from "@/planner/categories/use-category-editing";
import type { DraggedTask } from "@/planner/drag/dragged-task";
import type { RepeatItemsProps } from "@/planner/recurrence/repeat-items";
import type { DurationChoice } from "./duration";
import type { PanelMenu } from "./panel-menus";
import type { PanelEntry, PanelGroup } from "./panel-sections";
import type { QuickAdd } from "./use-quick-add";

/** What the rows, groups and add rows of the panel act through. */
export interface TaskPanelControls {
  tasks: readonly Task[];
  categories: readonly Category[];
  menu: PanelMenu | null;
  toggleMenu(menu: PanelMenu): void;
  closeMenus(): void;
  openComment: string | null;
  toggleComment(taskId: string): void;
  quickAdd: QuickAdd;
  categoryEditing: CategoryEditingControls;
  draggingTask: DraggedTask | null;
  dropGroup: string | null;
  rename(entry: PanelEntry, text: string): void;
  toggleCompletion(entry: PanelEntry): void;
  remove(entry: PanelEntry): void;
  setDuration(entry: PanelEntry, choice: DurationChoice): void;
  schedule(entry: PanelEntry, day: Date): void;
  changeCategory(entry: PanelEntry, name: string): void;
  start(entry: PanelEntry): void;
  /** The task's repetition in words, null for a task of its own. */
  repeatText(entry: PanelEntry): string | null;
  repeatCurrent(entry: PanelEntry): RepeatItemsProps["current"];
  repeatPreset(entry: PanelEntry, rule: string): void;
  repeatCustom(entry: PanelEntry): void;
  startDrag(entry: PanelEntry, event: DragEvent): void;
  endDrag(): void;
  groupDragOver(group: PanelGroup, event: DragEvent): void;
  groupDragLeave(group: PanelGroup): void;
  dropOnGroup(group: PanelGroup, event: DragEvent): void;
}

export const TaskPanelContext = createContext<TaskPanelControls | undefined>(undefined);

export function useTaskPanel(): TaskPanelControls {
  const value = useContext(TaskPanelContext);
  if (!value) throw new Error("useTaskPanel must be used within a TaskList");
  return value;
}
