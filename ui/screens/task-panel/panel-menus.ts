/** The one menu of the panel that is open, if any; opening another closes it. */
export type PanelMenu =
  | { kind: "entry-estimate" }
  | { kind: "bottom-category" }
  | { kind: "duration"; taskId: string }
  | { kind: "category"; taskId: string }
  | { kind: "schedule"; taskId: string }
  | { kind: "repeat"; taskId: string };

export const sameMenu = (a: PanelMenu | null, b: PanelMenu): boolean =>
  a !== null &&
  a.kind === b.kind &&
  ("taskId" in a ? a.taskId : null) === ("taskId" in b ? b.taskId : null);
