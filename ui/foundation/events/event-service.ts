import { emit as busEmit, listen as busListen, type Unlisten } from "@/platform";
import type { EventName, EventPayloads } from "./event-payloads";

/** The part of the desktop shell's event bus that this service stands on. */
export interface EventBus {
  emit(event: string, payload: unknown): Promise<void>;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
}

type Callback = (payload: never) => void;
export type Unsubscribe = () => void;

/** One bus listener per event name in this window, shared by every subscriber of that name. */
interface Entry {
  label: string;
  callbacks: Set<Callback>;
  registration: Promise<Unlisten>;
  teardown: ReturnType<typeof setTimeout> | null;
}

/** A listener whose last subscriber left is kept this long, so a quick resubscribe reuses it. */
export const TEARDOWN_DELAY_MS = 30;
export const TOUR_TASK_WINDOW_DELAY_MS = 800;

const now = () => new Date().toISOString();

export function createEventService(bus: EventBus) {
  const registry = new Map<string, Entry>();

  async function send(event: EventName, payload: object, failureText: string): Promise<void> {
    try {
      await bus.emit(event, payload);
    } catch (error) {
      console.error(failureText, error);
    }
  }

  function register(event: string, label: string): Entry {
    const entry: Entry = {
      label,
      callbacks: new Set(),
      teardown: null,
      registration: Promise.resolve(() => {}),
    };
    entry.registration = bus
      .listen(event, (payload) => {
        for (const callback of [...entry.callbacks]) {
          try {
            callback(payload as never);
          } catch (error) {
            console.error(`EventService: ${label} callback threw:`, error);
          }
        }
      })
      .catch((error: unknown) => {
        console.error(`EventService: Error listening for ${label} events:`, error);
        throw error;
      });
    // Every subscriber awaits the registration; this keeps a failed one from being "unhandled".
    entry.registration.catch(() => {});
    return entry;
  }

  function unsubscribe(event: string, entry: Entry, callback: Callback): void {
    if (registry.get(event) !== entry) return; // cleaned up by force meanwhile
    entry.callbacks.delete(callback);
    if (entry.callbacks.size > 0 || entry.teardown !== null) return;
    entry.teardown = setTimeout(() => {
      entry.teardown = null;
      if (entry.callbacks.size > 0 || registry.get(event) !== entry) return;
      registry.delete(event);
      void entry.registration
        .then((unlisten) => unlisten())
        .catch((error: unknown) =>
          console.error(`EventService: Error during deferred unlisten for ${entry.label}:`, error),
        );
    }, TEARDOWN_DELAY_MS);
  }

  async function subscribe<E extends EventName>(
    event: E,
    callback: (payload: EventPayloads[E]) => void,
    label: string,
  ): Promise<Unsubscribe> {
    let entry = registry.get(event);
    if (entry) {
      if (entry.teardown !== null) clearTimeout(entry.teardown);
      entry.teardown = null;
    } else {
      entry = register(event, label);
      registry.set(event, entry);
    }
    const stored = callback as Callback;
    entry.callbacks.add(stored);
    await entry.registration;
    const subscribed = entry;
    return () => unsubscribe(event, subscribed, stored);
  }

  async function cleanupEventListeners(event: string): Promise<void> {
    const entry = registry.get(event);
    if (!entry) return;
    if (entry.teardown !== null) clearTimeout(entry.teardown);
    entry.teardown = null;
    entry.callbacks.clear();
    registry.delete(event);
    let unlisten: Unlisten;
    try {
      unlisten = await entry.registration;
    } catch {
      return; // never registered, so nothing to take down; the failure was logged when it happened
    }
    try {
      unlisten();
    } catch (error) {
      console.error(`EventService: Error force-cleaning ${event}:`, error);
    }
  }

  return {
    emitTaskCompleted: (taskId: string, taskTitle: string) =>
      send(
        "task-completed",
        { taskId, taskTitle, status: "Completed", completedAt: now() },
        "EventService: Error emitting task completed event:",
      ),
    emitTaskStatusChanged: (
      taskId: string,
      taskTitle: string,
      status: EventPayloads["task-status-changed"]["status"],
    ) =>
      send(
        "task-status-changed",
        { taskId, taskTitle, status, changedAt: now() },
        "EventService: Error emitting task status changed event:",
      ),
    emitTaskWindowClosed: (reason: string) =>
      send(
        "task-window-closed",
        { reason, timestamp: now() },
        "EventService: Error emitting task window closed event:",
      ),
    emitScheduleUpdated: (taskId: string, scheduleId: string, startDate: string, endDate: string) =>
      send(
        "schedule-updated",
        { taskId, scheduleId, startDate, endDate, updatedAt: now() },
        "EventService: Error emitting schedule updated event:",
      ),
    /** Returns at once; the event leaves 800 ms later, when the focus window has had time to listen. */
    emitTourTaskWindow(taskIds: string[]): Promise<void> {
      setTimeout(
        () =>
          void send(
            "tour-task-window",
            { taskIds },
            "EventService: Error emitting tour-task-window event:",
          ),
        TOUR_TASK_WINDOW_DELAY_MS,
      );
      return Promise.resolve();
    },
    emitTourCleanup: (taskIds: string[]) =>
      send("tour-cleanup", { taskIds }, "EventService: Error emitting tour-cleanup event:"),
    emitActiveTaskChanged: () =>
      send("active-task-changed", {}, "EventService: Error emitting active-task-changed event:"),

    listenForTaskCompleted: (callback: (payload: EventPayloads["task-completed"]) => void) =>
      subscribe("task-completed", callback, "task completed"),
    listenForTaskStatusChanged: (
      callback: (payload: EventPayloads["task-status-changed"]) => void,
    ) => subscribe("task-status-changed", callback, "task status changed"),
    listenForTaskWindowClosed: (callback: (payload: EventPayloads["task-window-closed"]) => void) =>
      subscribe("task-window-closed", callback, "task window closed"),
    listenForScheduleUpdated: (callback: (payload: EventPayloads["schedule-updated"]) => void) =>
      subscribe("schedule-updated", callback, "schedule updated"),
    listenForActiveTaskChanged: (
      callback: (payload: EventPayloads["active-task-changed"]) => void,
    ) => subscribe("active-task-changed", callback, "active task changed"),
    listenForTourTaskWindow: (callback: (payload: EventPayloads["tour-task-window"]) => void) =>
      subscribe("tour-task-window", callback, "tour task window"),
    listenForTourCleanup: (callback: (payload: EventPayloads["tour-cleanup"]) => void) =>
      subscribe("tour-cleanup", callback, "tour cleanup"),

    cleanupEventListeners,
    async cleanupAllListeners(): Promise<void> {
      await Promise.all([...registry.keys()].map((event) => cleanupEventListeners(event)));
    },
  };
}

export type EventService = ReturnType<typeof createEventService>;

/** This window's cross-window events. */
export const EventService: EventService = createEventService({ emit: busEmit, listen: busListen });
