import { ApiError } from "./api-error";

/** The fixed English sentence of a wrapped failure: written for the log, never for a person. */
export class ServiceFailure extends Error {}

/**
 * What a screen may show of a failure: the backend's Portuguese message or a notice the app wrote
 * for people; `fallback` for the services' log sentences and the browser's own English words.
 */
export function messageForPeople(failure: unknown, fallback: string): string {
  if (failure instanceof ServiceFailure || failure instanceof TypeError) return fallback;
  if (failure instanceof ApiError) return failure.bodyMessage ?? fallback;
  return failure instanceof Error && failure.message !== "" ? failure.message : fallback;
}

/**
 * The "wrap" failure style: log the context with the error, then fail with a fixed sentence only;
 * the status and body stay out of the caller's reach. `passOn` may name a failure the caller must
 * tell apart (a record changed elsewhere), which is thrown instead.
 */
export async function wrapFailure<T>(
  logText: string,
  failText: string,
  run: () => Promise<T>,
  passOn: (error: unknown) => Error | undefined = () => undefined,
): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(logText, error);
    // The caller gets the sentence alone.
    throw passOn(error) ?? new ServiceFailure(failText);
  }
}

/** The "log and pass on" failure style: the caller still reads the status, e.g. a 409. */
export async function logAndPassOn<T>(logText: string, run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(logText, error);
    throw error;
  }
}
