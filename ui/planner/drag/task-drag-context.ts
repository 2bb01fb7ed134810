import { createContext } from "react";
import type { DraggedTask, DragPreview } from "./dragged-task";

export interface TaskDragContextValue {
  draggingTask: DraggedTask | null;
  /** Null also clears the drag preview. */
  setDraggingTask(task: DraggedTask | null): void;
  dragPreview: DragPreview | null;
  setDragPreview(preview: DragPreview | null): void;
}

export const TaskDragContext = createContext<TaskDragContextValue | undefined>(undefined);
