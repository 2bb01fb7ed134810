import { useCallback, useRef, useSyncExternalStore } from "react";

/**
 * A value that changes often and that only a few components draw: they subscribe to it (or to
 * a part of it) instead of receiving it as props, so a change re-renders just them.
 */
export interface ValueStore<T> {
  get(): T;
  set(next: T): void;
  subscribe(listener: () => void): () => void;
}

export function createValueStore<T>(initial: T): ValueStore<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      if (Object.is(next, value)) return;
      value = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/**
 * The part of a store's value that `select` picks; the component re-renders only when that part
 * changes by `equal` (Object.is by default).
 */
export function useStoreValue<T, S>(
  store: ValueStore<T>,
  select: (value: T) => S,
  equal: (a: S, b: S) => boolean = Object.is,
): S {
  const cache = useRef<{ value: T; select: (value: T) => S; selected: S } | null>(null);
  const snapshot = useCallback(() => {
    const value = store.get();
    const cached = cache.current;
    if (cached && cached.value === value && cached.select === select) return cached.selected;
    const picked = select(value);
    const selected = cached && equal(cached.selected, picked) ? cached.selected : picked;
    cache.current = { value, select, selected };
    return selected;
  }, [store, select, equal]);
  return useSyncExternalStore(store.subscribe, snapshot, snapshot);
}
