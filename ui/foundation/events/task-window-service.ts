import { invoke as platformInvoke } from "@/platform";

/** What the focus window is opened with. */
export interface TaskWindowInfo {
  taskTitle: string;
  /** Minutes, at least 0. */
  timeRemaining: number;
  /** 0 to 100. */
  progress: number;
  eventType: string;
}

type Invoke = (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;

/** The focus window's commands; none of them ever fails its caller. */
export function createTaskWindowService(invoke: Invoke) {
  return {
    async openTaskWindow(info: TaskWindowInfo): Promise<void> {
      try {
        await invoke("open_task_window", {
          taskData: {
            title: info.taskTitle,
            time_remaining: info.timeRemaining,
            progress: info.progress,
            event_type: info.eventType,
          },
        });
      } catch (error) {
        console.error("Error opening task window:", error);
      }
    },

    async closeTaskWindow(): Promise<void> {
      try {
        await invoke("close_task_window");
      } catch (error) {
        console.error("Error closing task window:", error);
      }
    },

    async isTaskWindowOpen(): Promise<boolean> {
      try {
        return (await invoke("is_task_window_open")) === true;
      } catch (error) {
        console.error("Error checking task window status:", error);
        return false;
      }
    },

    async resizeTaskWindow(width: number, height: number): Promise<void> {
      try {
        await invoke("resize_task_window", { width, height });
      } catch (error) {
        console.error("Error resizing task window:", error);
      }
    },
  };
}

export type TaskWindowService = ReturnType<typeof createTaskWindowService>;

export const TaskWindowService: TaskWindowService = createTaskWindowService((cmd, args) =>
  platformInvoke(cmd, args),
);
