interface Seen {
  etag: string;
  /** The count of writes finished when the answer that carried the tag was asked for. */
  at: number;
}

const idAndTag = (record: unknown): [string, string] | null => {
  if (typeof record !== "object" || record === null) return null;
  const { id, etag } = record as { id?: unknown; etag?: unknown };
  return typeof id === "string" && typeof etag === "string" ? [id, etag] : null;
};

/**
 * The ETag a window last saw for each record, and the writes that send it as If-Match. Writes to
 * one record go one after another, each under the tag the previous one was answered with, so a
 * window's own quick edits never look like another device's.
 */
export function createRecordTags() {
  const seen = new Map<string, Seen>();
  const queues = new Map<string, Promise<unknown>>();
  let writesDone = 0;

  const keep = (reply: unknown, at: number) => {
    for (const record of Array.isArray(reply) ? reply : [reply]) {
      const pair = idAndTag(record);
      if (!pair) continue;
      const [id, etag] = pair;
      // A list asked for before a write to this record finished may predate it.
      const known = seen.get(id);
      if (!known || known.at <= at) seen.set(id, { etag, at });
    }
  };

  return {
    /** Call before asking for records; hand the value to `note` with the answer. */
    mark: (): number => writesDone,

    /** Keeps the tags of a record or a list of records asked for at `mark()`. */
    note: (reply: unknown, at: number): void => keep(reply, at),

    /** Runs `send` with the record's last seen tag once earlier writes to it have finished. */
    write<T>(id: string, send: (etag: string | undefined) => Promise<T>): Promise<T> {
      const run = (queues.get(id) ?? Promise.resolve())
        .catch(() => {})
        .then(() => send(seen.get(id)?.etag))
        .then((reply) => {
          writesDone += 1;
          keep(reply, writesDone);
          return reply;
        });
      const settled = run.catch(() => {});
      queues.set(id, settled);
      void settled.then(() => {
        if (queues.get(id) === settled) queues.delete(id);
      });
      return run;
    },
  };
}

export type RecordTags = ReturnType<typeof createRecordTags>;
