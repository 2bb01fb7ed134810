import { ApiError } from "./api-error";

/**
 * A write refused because the record changed elsewhere since this window last read it (412 to an
 * If-Match): nothing was written. Its message is the Portuguese notice for the person.
 */
export class StaleRecordError extends Error {
  constructor(message: string, options?: { cause?: unknown }) {
    super(message, options);
    this.name = "StaleRecordError";
  }
}

/** The StaleRecordError for a 412 answer, with `message`; nothing for any other failure. */
export function staleRecordFrom(error: unknown, message: string): StaleRecordError | undefined {
  if (error instanceof ApiError && error.status === 412) {
    return new StaleRecordError(message, { cause: error });
  }
  return undefined;
}
