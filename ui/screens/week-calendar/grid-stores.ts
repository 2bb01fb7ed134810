import { createContext, useContext } from "react";
import { createValueStore, type ValueStore } from "./value-store";

/** The card being moved or resized. */
export interface CardGesture {
  id: string;
  mode: "move" | "resize";
}

/** The times the move tooltip shows, and the start at the press to tell a day change. */
export interface MoveTimes {
  start: Date;
  end: Date;
  pressedStart: Date;
}

export interface Range {
  start: Date;
  end: Date;
}

/** The range being selected while the button is held, and the one left after release. */
export interface GridSelection {
  active: Range | null;
  persistent: Range | null;
}

/**
 * What changes at pointer speed, kept out of props: the moved card, the tooltip and the selection
 * marks subscribe to exactly what they draw, and nothing else of the week re-renders.
 */
export interface GridStores {
  gesture: ValueStore<CardGesture | null>;
  moveTimes: ValueStore<MoveTimes | null>;
  selection: ValueStore<GridSelection>;
}

export const NO_SELECTION: GridSelection = { active: null, persistent: null };

export function createGridStores(): GridStores {
  return {
    gesture: createValueStore<CardGesture | null>(null),
    moveTimes: createValueStore<MoveTimes | null>(null),
    selection: createValueStore<GridSelection>(NO_SELECTION),
  };
}

export const GridStoresContext = createContext<GridStores | null>(null);

export function useGridStores(): GridStores {
  const stores = useContext(GridStoresContext);
  if (!stores) throw new Error("useGridStores must be used within a WeeklyCalendar");
  return stores;
}
