/** The text of whatever was thrown, for the "…: description" tails of command errors. */
export const describeError = (error: unknown): string =>
  error instanceof Error ? error.message : String(error);
