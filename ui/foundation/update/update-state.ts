import type { UpdateProgress } from "@/platform";

/** Where the self-update of this run stands. "idle" also covers checking and "none available". */
export type UpdateState =
  | { kind: "idle" }
  | { kind: "downloading"; version: string; progress: number }
  | { kind: "ready"; version: string }
  | { kind: "error"; message: string };

/** Bytes seen so far of a download; the total stays 0 when the package size is unknown. */
export interface DownloadCounters {
  total: number;
  received: number;
}

/**
 * Folds one progress event into the counters and says what the card shows next: a whole percent,
 * -1 while the total is unknown, or "finished".
 */
export function foldProgress(
  counters: DownloadCounters,
  event: UpdateProgress,
): { counters: DownloadCounters; shows: number | "finished" | null } {
  switch (event.event) {
    case "Started":
      return { counters: { ...counters, total: event.contentLength ?? 0 }, shows: null };
    case "Progress": {
      const received = counters.received + event.chunkLength;
      const shows = counters.total > 0 ? Math.round((received / counters.total) * 100) : -1;
      return { counters: { ...counters, received }, shows };
    }
    case "Finished":
      return { counters, shows: "finished" };
  }
}

/** The error's message, the error itself when it is a text, else the fallback. */
export function failureMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === "string" && error) return error;
  return fallback;
}
