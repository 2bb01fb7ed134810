import { useEffect, useRef } from "react";
import { EventService } from "@/foundation/events/event-service";
import type { CalendarItem } from "@/planner/store/calendar-item";

type StatusUpdate = (id: string, patch: { status: "ToDo" | "Completed" }) => void;

/** Completions made in the focus window reach the panel's owner and reload the tasks. */
export function useTaskPanelEvents(
  events: readonly CalendarItem[],
  onEventUpdate: StatusUpdate,
  onRefetch: () => void,
) {
  const latest = useRef({ events, onEventUpdate, onRefetch });
  useEffect(() => {
    latest.current = { events, onEventUpdate, onRefetch };
  });

  useEffect(() => {
    let active = true;
    const unsubscribers: Array<() => void> = [];
    const byTitle = (title: string) => latest.current.events.find((item) => item.title === title);
    Promise.all([
      EventService.listenForTaskCompleted((payload) => {
        console.log("TaskList: Task completed event received:", payload);
        const item = byTitle(payload.taskTitle);
        if (item) latest.current.onEventUpdate(item.id, { status: "Completed" });
        console.log("TaskList: Triggering refetch after task completion");
        latest.current.onRefetch();
      }),
      EventService.listenForTaskStatusChanged((payload) => {
        console.log("TaskList: Task status changed event received:", payload);
        const status = payload.status === "Completed" ? "Completed" : "ToDo";
        const item = byTitle(payload.taskTitle);
        if (item) latest.current.onEventUpdate(item.id, { status });
        if (status === "Completed") {
          console.log("TaskList: Triggering refetch after status change to Completed");
          latest.current.onRefetch();
        }
      }),
    ])
      .then((offs) => {
        if (active) unsubscribers.push(...offs);
        else offs.forEach((off) => off());
      })
      .catch((error: unknown) =>
        console.error("TaskList: Error setting up event listeners:", error),
      );
    return () => {
      active = false;
      unsubscribers.forEach((off) => off());
    };
  }, []);
}
