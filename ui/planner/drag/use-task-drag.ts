import { useContext } from "react";
import { TaskDragContext, type TaskDragContextValue } from "./task-drag-context";

export function useTaskDrag(): TaskDragContextValue {
  const value = useContext(TaskDragContext);
  if (!value) throw new Error("useTaskDrag must be used within a TaskDragProvider");
  return value;
}
