import { act, fireEvent, renderHook, screen } from "@testing-library/react";
import { task, taskSchedule } from "../store/test-records";
import { draggedTaskFrom, type DraggedTask } from "./dragged-task";
import { TaskDragProvider } from "./task-drag-provider";
import { useTaskDrag } from "./use-task-drag";

const dragged: DraggedTask = draggedTaskFrom(task({ title: "Relatório trimestral" }));
const preview = {
  date: new Date(2026, 2, 10),
  start: new Date(2026, 2, 10, 9),
  end: new Date(2026, 2, 10, 10),
};

function dragOver(x: number, y: number) {
  const event = new Event("dragover", { bubbles: true });
  Object.assign(event, { clientX: x, clientY: y });
  act(() => void document.dispatchEvent(event));
}

describe("draggedTaskFrom", () => {
  it.each([
    ["its estimate", task({ estimate: 45 }), 45],
    ["5 minutes for a quick task without one", task({ type: "quick", estimate: null }), 5],
    ["30 minutes otherwise", task({ estimate: undefined }), 30],
  ])("sizes a task by %s", (_case, source, minutes) => {
    expect(draggedTaskFrom(source).estimateMinutes).toBe(minutes);
  });

  it("carries the schedule's id and length", () => {
    const slot = taskSchedule("2026-03-10T12:00:00.000Z", "2026-03-10T12:45:00.000Z", "s-9");
    expect(draggedTaskFrom(task({ schedule: slot }))).toMatchObject({
      scheduleId: "s-9",
      scheduleDurationMs: 45 * 60_000,
    });
    expect(dragged).toMatchObject({ scheduleId: null, scheduleDurationMs: null, categoryId: null });
  });
});

describe("TaskDragProvider", () => {
  it("refuses to be read outside its provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useTaskDrag())).toThrow(
      "useTaskDrag must be used within a TaskDragProvider",
    );
    vi.restoreAllMocks();
  });

  it("clears the preview when the drag is cleared", () => {
    const { result } = renderHook(useTaskDrag, { wrapper: TaskDragProvider });
    act(() => result.current.setDraggingTask(dragged));
    act(() => result.current.setDragPreview(preview));
    expect(result.current.dragPreview).toBe(preview);
    act(() => result.current.setDraggingTask(null));
    expect(result.current).toMatchObject({ draggingTask: null, dragPreview: null });
  });

  it("shows the task's title at the pointer only while no slot preview is set", () => {
    const { result } = renderHook(useTaskDrag, { wrapper: TaskDragProvider });
    dragOver(10, 10);
    expect(screen.queryByTestId("task-drag-label")).toBeNull();

    act(() => result.current.setDraggingTask(dragged));
    dragOver(120, 80);
    const label = screen.getByTestId("task-drag-label");
    expect(label).toHaveTextContent("Relatório trimestral");
    expect(label).toHaveStyle({ left: "120px", top: "80px" });
    expect(label).toHaveClass("pointer-events-none", "truncate", "max-w-[200px]");

    act(() => result.current.setDragPreview(preview));
    expect(screen.queryByTestId("task-drag-label")).toBeNull();
    act(() => result.current.setDragPreview(null));
    dragOver(130, 90);
    expect(screen.getByTestId("task-drag-label")).toHaveStyle({ left: "130px" });

    fireEvent.dragEnd(document);
    expect(screen.queryByTestId("task-drag-label")).toBeNull();
  });
});
