import { useEffect, useRef, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";

export interface AssistantColumnProps {
  width: number;
  /** Every width the drag passes through; the owner clamps and stores it. */
  onResize(width: number): void;
  /** Over the planner at the window's right edge (a narrow window) instead of beside it. */
  drawer?: boolean;
  children: ReactNode;
}

/**
 * The right-hand column that holds the assistant, resized by dragging its left edge: moving the
 * pointer left widens it. While dragging, the whole page shows the resize cursor and selects no
 * text.
 */
export function AssistantColumn({
  width,
  onResize,
  drawer = false,
  children,
}: AssistantColumnProps) {
  const drag = useRef<{ x: number; width: number } | null>(null);
  const resize = useRef(onResize);
  useEffect(() => {
    resize.current = onResize;
  });
  const endDrag = useRef<() => void>(() => {});
  useEffect(() => () => endDrag.current(), []);

  const startDrag = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    drag.current = { x: event.clientX, width };
    // Over every element, buttons and text fields included, for as long as the drag lasts.
    const dragging = document.createElement("style");
    dragging.textContent = "*{cursor:col-resize!important;user-select:none!important}";
    document.head.append(dragging);
    const onMove = (move: PointerEvent) => {
      const start = drag.current;
      if (start) resize.current(start.width + (start.x - move.clientX));
    };
    const onUp = () => endDrag.current();
    endDrag.current = () => {
      drag.current = null;
      dragging.remove();
      document.removeEventListener("pointermove", onMove);
      document.removeEventListener("pointerup", onUp);
      document.removeEventListener("pointercancel", onUp);
      endDrag.current = () => {};
    };
    document.addEventListener("pointermove", onMove);
    document.addEventListener("pointerup", onUp);
    document.addEventListener("pointercancel", onUp);
  };

  return (
    <aside
      aria-label="Painel do agente"
      className={`flex shrink-0 flex-col border-l border-line pt-[0.75rem] ${
        // Under the header, whose menu and views stay within reach while it is open.
        drawer
          ? "fixed top-[4.5rem] right-0 bottom-0 z-[200] rounded-tl-xl border-t bg-planner shadow-2xl"
          : "relative h-full"
      }`}
      // A drawer leaves a strip of the planner showing, however wide it was left.
      style={{ width: drawer ? `min(${width}px, calc(100vw - 3rem))` : width }}
    >
      <div
        role="separator"
        aria-orientation="vertical"
        aria-label="Largura do painel do agente"
        aria-valuemin={300}
        aria-valuemax={720}
        aria-valuenow={width}
        title="Arraste para redimensionar"
        onPointerDown={startDrag}
        className="absolute inset-y-0 left-0 z-10 w-[0.25rem] -translate-x-1/2 cursor-col-resize hover:bg-primary/40"
      />
      {children}
    </aside>
  );
}
