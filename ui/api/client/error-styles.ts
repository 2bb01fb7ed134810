/**
 * The "wrap" failure style: log the context with the error, then fail with a fixed sentence only;
 * the status and body stay out of the caller's reach.
 */
export async function wrapFailure<T>(
  logText: string,
  failText: string,
  run: () => Promise<T>,
): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(logText, error);
    // eslint-disable-next-line preserve-caught-error -- the caller gets the sentence alone
    throw new Error(failText);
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
