import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import type { DraggedTask, DragPreview } from "./dragged-task";
import { TaskDragContext } from "./task-drag-context";

type Point = { x: number; y: number };

/** The task being dragged across views, and a label that follows the pointer off the calendar. */
export function TaskDragProvider({ children }: { children: ReactNode }) {
  const [draggingTask, setDragging] = useState<DraggedTask | null>(null);
  const [dragPreview, setDragPreview] = useState<DragPreview | null>(null);
  const [pointer, setPointer] = useState<Point | null>(null);

  const setDraggingTask = useCallback((task: DraggedTask | null) => {
    setDragging(task);
    if (task === null) {
      setDragPreview(null);
      setPointer(null);
    }
  }, []);

  const dragging = draggingTask !== null;
  useEffect(() => {
    if (!dragging) return;
    const follow = (event: DragEvent) => setPointer({ x: event.clientX, y: event.clientY });
    const end = () => setPointer(null);
    document.addEventListener("dragover", follow);
    document.addEventListener("dragend", end);
    document.addEventListener("drop", end);
    return () => {
      document.removeEventListener("dragover", follow);
      document.removeEventListener("dragend", end);
      document.removeEventListener("drop", end);
    };
  }, [dragging]);

  const value = useMemo(
    () => ({ draggingTask, setDraggingTask, dragPreview, setDragPreview }),
    [draggingTask, setDraggingTask, dragPreview],
  );

  return (
    <TaskDragContext.Provider value={value}>
      {children}
      {draggingTask && !dragPreview && pointer && (
        <div
          data-testid="task-drag-label"
          aria-hidden="true"
          className="pointer-events-none fixed z-[10000] max-w-[200px] -translate-x-1/2 -translate-y-1/2 truncate rounded-md bg-gray-800 px-2 py-1 text-xs text-gray-100 shadow-lg"
          style={{ left: pointer.x, top: pointer.y }}
        >
          {draggingTask.title}
        </div>
      )}
    </TaskDragContext.Provider>
  );
}
