import { ActiveTaskWindow } from "@/focus/active-task-window";

/** "/task-window": the focus window's page, on a see-through window. */
export function TaskWindowRoute() {
  return <ActiveTaskWindow />;
}
