import { useTaskDrag } from "@/planner/drag/use-task-drag";
import { MIN_DRAWN_HEIGHT, yOf } from "./grid-geometry";
import { clockTime } from "./time-text";

/** Where the dragged task would land, when that is on this day column. */
export function DropPreview({ day }: { day: Date }) {
  const { dragPreview, draggingTask } = useTaskDrag();
  if (!dragPreview || dragPreview.date.getTime() !== day.getTime()) return null;
  const top = yOf(dragPreview.start);
  return (
    <div
      data-testid="drop-preview"
      aria-hidden="true"
      className="pointer-events-none absolute right-[0.375rem] left-[0.25rem] z-[36] rounded-md border-2 border-dashed border-white/60 bg-white/10"
      style={{ top, height: Math.max(MIN_DRAWN_HEIGHT, yOf(dragPreview.end) - top) }}
    >
      <span className="absolute bottom-full left-0 mb-[3px] rounded bg-planner/95 px-[0.35rem] py-px text-[10px] whitespace-nowrap text-ink shadow">
        {clockTime(dragPreview.start)} – {clockTime(dragPreview.end)}
      </span>
      {draggingTask && (
        <span className="block truncate px-[0.3rem] pt-[0.1rem] text-[11px] text-white">
          {draggingTask.title}
        </span>
      )}
    </div>
  );
}
