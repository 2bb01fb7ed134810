/** An id or name placed in a path, percent-encoded so it cannot change the path's shape. */
export const segment = (value: string): string => encodeURIComponent(value);
