/**
 * "/task-window": the focus window's page arrives later; until then the window stays transparent
 * and empty.
 */
export function TaskWindowRoute() {
  return <div data-task-window="" />;
}
