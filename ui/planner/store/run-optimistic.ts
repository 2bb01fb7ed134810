import { StaleRecordError } from "@/api/client/stale-record-error";

/** One user change: applied locally at once, sent, and undone with a notice if the backend refuses. */
export interface OptimisticChange<T> {
  apply(): void;
  request(): Promise<T>;
  onSuccess?(result: T): void;
  revert(): void;
  showError(message: string): void;
  /**
   * The Portuguese notice shown on failure; also the console context. A record that changed on
   * another device shows its own notice instead, and the reload brings its new state.
   */
  errorMessage: string;
  /** Reload that brings the local copy back in line with the backend after a failure. */
  refetchOnFailure?(): Promise<unknown> | void;
}

/** The request's result, or null after a failure; never raises. */
export async function runOptimistic<T>(change: OptimisticChange<T>): Promise<T | null> {
  change.apply();
  let result: T;
  try {
    result = await change.request();
  } catch (error) {
    console.error(change.errorMessage, error);
    change.revert();
    change.showError(error instanceof StaleRecordError ? error.message : change.errorMessage);
    if (change.refetchOnFailure) {
      // Not awaited: the notice and the reverted view should not wait for the reload.
      void Promise.resolve()
        .then(() => change.refetchOnFailure?.())
        .catch((reloadError: unknown) => console.error(change.errorMessage, reloadError));
    }
    return null;
  }
  change.onSuccess?.(result);
  return result;
}
