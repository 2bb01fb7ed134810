import { createContext, useContext, type RefObject } from "react";
import type { Category } from "@/api/records/category-records";
import type { CategoryEditingControls } from "@/planner/categories/use-category-editing";
import type { CalendarItem } from "@/planner/store/calendar-item";
import type { TimeEdge } from "./typed-time";
import type { ComposerControls } from "./use-composer";
import type { ListDragControls } from "./use-list-drag";

export interface TimeUnderEdit {
  itemId: string;
  edge: TimeEdge;
}

/** What the rows, parts and composers of the day-part list share. */
export interface DayListControls {
  /** The clock of the in-progress highlight. */
  now: Date;
  /** One day is shown: larger rows. */
  single: boolean;
  /** The scrolling view, which the menus open inside. */
  viewRef: RefObject<HTMLDivElement | null>;
  categories: readonly Category[];
  composer: ComposerControls;
  categoryMenus: CategoryEditingControls;
  drag: ListDragControls;
  renamingId: string | null;
  startRename(id: string): void;
  endRename(): void;
  rename(item: CalendarItem, text: string): void;
  timeEdit: TimeUnderEdit | null;
  startTimeEdit(edit: TimeUnderEdit): void;
  endTimeEdit(): void;
  retime(item: CalendarItem, edit: TimeUnderEdit, text: string): void;
  changeCategory(item: CalendarItem, name: string): void;
  toggleCompletion(item: CalendarItem): void;
  start(item: CalendarItem): void;
  removeFromDay(item: CalendarItem): void;
  /** The guided tour's entries: their start buttons are what it points at. */
  tourItemIds?: ReadonlySet<string>;
}

export const DayListContext = createContext<DayListControls | null>(null);

export function useDayList(): DayListControls {
  const controls = useContext(DayListContext);
  if (!controls) throw new Error("useDayList must be used within a DayPartList");
  return controls;
}
