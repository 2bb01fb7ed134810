/** The top edge of the main window, by which the user moves the window. */
export function DragStrip() {
  return (
    <div
      aria-hidden="true"
      data-window-drag=""
      className="fixed inset-x-0 top-0 z-10 h-[28px] bg-transparent"
    />
  );
}
