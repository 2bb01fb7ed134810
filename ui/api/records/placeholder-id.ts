/** Ids of records the backend has not confirmed yet start with this. */
export const PLACEHOLDER_PREFIX = "temp-";

export const newPlaceholderId = (): string => `${PLACEHOLDER_PREFIX}${crypto.randomUUID()}`;

/** Local chat messages are told apart by the moment they were written. */
export const newMessagePlaceholderId = (now: number = Date.now()): string =>
  `${PLACEHOLDER_PREFIX}${now}`;

export const isPlaceholderId = (id: string): boolean => id.startsWith(PLACEHOLDER_PREFIX);
