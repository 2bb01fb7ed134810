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
    throw passOn(error) ?? new Error(failText);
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
