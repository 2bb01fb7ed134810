import { useSyncExternalStore } from "react";
import type { FocusWindowModel, FocusWindowState } from "./focus-window-model";

/**
 * One piece of the focus window's state; the calling view renders again only when that piece
 * changes. `select` must return a value that stays the same while the piece does.
 */
export function useFocusState<T>(
  model: FocusWindowModel,
  select: (state: FocusWindowState) => T,
): T {
  return useSyncExternalStore(model.subscribe, () => select(model.getState()));
}
