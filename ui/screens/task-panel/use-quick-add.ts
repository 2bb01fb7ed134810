import { useCallback, useEffect, useRef, useState } from "react";
import type { Category } from "@/api/records/category-records";
import type { TaskType } from "@/api/records/task-records";
import type { OperationDeps } from "@/planner/operations/operation-deps";
import { addTask } from "@/planner/operations/task-operations";
import { decideLeave, LEAVE_COMMIT_DELAY_MS } from "./quick-add-leave";

export interface QuickAddEntry {
  title: string;
  estimate: number;
  type: TaskType;
  /** The group whose own add row is open. */
  groupRow: string | null;
  bottomOpen: boolean;
  bottomCategory: string;
}

const defaultName = (categories: readonly Category[]) =>
  categories.find((category) => category.isDefault)?.name ?? "Geral";

/** The new-task entry shared by the per-group row and the bottom row. */
export function useQuickAdd(
  deps: OperationDeps,
  categories: readonly Category[],
  menuOpen: boolean,
  closeMenus: () => void,
) {
  const fallback = defaultName(categories);
  const [entry, setEntry] = useState<QuickAddEntry>({
    title: "",
    estimate: 5,
    type: "quick",
    groupRow: null,
    bottomOpen: false,
    bottomCategory: fallback,
  });
  // The bottom row follows the default category whenever it changes.
  const [seenDefault, setSeenDefault] = useState(fallback);
  if (seenDefault !== fallback) {
    setSeenDefault(fallback);
    setEntry((current) => ({ ...current, bottomCategory: fallback }));
  }

  const latest = useRef({ entry, menuOpen, categories });
  useEffect(() => {
    latest.current = { entry, menuOpen, categories };
  });
  const leaveTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(leaveTimer.current), []);

  const closeAll = useCallback(() => {
    window.clearTimeout(leaveTimer.current);
    closeMenus();
    setEntry({
      title: "",
      estimate: 5,
      type: "quick",
      groupRow: null,
      bottomOpen: false,
      bottomCategory: defaultName(latest.current.categories),
    });
  }, [closeMenus]);

  const commit = useCallback(
    (group: string) => {
      const { entry: current, categories: known } = latest.current;
      const title = current.title.trim();
      if (title === "") return;
      closeMenus();
      setEntry((state) => ({ ...state, title: "", estimate: 5, type: "quick" }));
      void addTask(deps, { title, group, type: current.type, estimate: current.estimate }, known);
    },
    [deps, closeMenus],
  );

  const submit = useCallback(() => {
    const current = latest.current.entry;
    if (current.groupRow !== null) commit(current.groupRow);
    else if (current.bottomOpen) commit(current.bottomCategory);
  }, [commit]);

  /** The title field lost the focus to somewhere outside the entry's own controls. */
  const leave = useCallback(() => {
    window.clearTimeout(leaveTimer.current);
    leaveTimer.current = window.setTimeout(() => {
      const { entry: current, menuOpen: open } = latest.current;
      const decision = decideLeave({
        title: current.title,
        menuOpen: open,
        groupRow: current.groupRow,
        bottomRowOpen: current.bottomOpen,
        bottomCategory: current.bottomCategory,
      });
      if (decision.kind === "commit") commit(decision.group);
      else if (decision.kind === "close") closeAll();
    }, LEAVE_COMMIT_DELAY_MS);
  }, [commit, closeAll]);

  const cancelLeave = useCallback(() => window.clearTimeout(leaveTimer.current), []);

  return {
    entry,
    setTitle: (title: string) => setEntry((state) => ({ ...state, title })),
    setEstimate: (type: TaskType, estimate: number) =>
      setEntry((state) => ({ ...state, type, estimate })),
    setBottomCategory: (name: string) => setEntry((state) => ({ ...state, bottomCategory: name })),
    openGroupRow: (group: string) =>
      setEntry((state) => ({ ...state, groupRow: group, bottomOpen: false })),
    openBottomRow: () =>
      setEntry((state) => ({
        ...state,
        bottomOpen: true,
        groupRow: null,
        bottomCategory: defaultName(latest.current.categories),
      })),
    submit,
    leave,
    cancelLeave,
    closeAll,
  };
}

export type QuickAdd = ReturnType<typeof useQuickAdd>;
