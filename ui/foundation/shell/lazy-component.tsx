import { lazy, Suspense, type ComponentType } from "react";

/**
 * A component whose code is fetched the first time it is drawn, so that the window's first load
 * carries only what its first screen shows. Nothing is drawn in its place meanwhile: the files
 * come from the app itself and arrive within a frame or two.
 */
export function lazyComponent<P extends object>(
  load: () => Promise<ComponentType<P>>,
): ComponentType<P> {
  const Loaded = lazy(async () => ({ default: await load() }));
  function LazyComponent(props: P) {
    return (
      <Suspense fallback={null}>
        <Loaded {...props} />
      </Suspense>
    );
  }
  return LazyComponent;
}
