import { z } from "zod/mini";
import { timeOfDay, timestamp } from "./rules";
import { TaskType } from "./task-records";

/** "YYYY-MM-DD", a local calendar date. */
export const localDate = z.string().check(z.regex(/^\d{4}-\d{2}-\d{2}$/, "Invalid date"));

/**
 * A repeating task: an RFC 5545 rule (without the "RRULE:" prefix) from a first local date,
 * optionally at a wall-clock time in the zone it was created in. Its occurrences are tasks.
 */
export const Series = z.looseObject({
  id: z.string(),
  title: z.string(),
  rule: z.string(),
  startDate: localDate,
  time: z.nullable(timeOfDay),
  timeZone: z.string(),
  group: z.string(),
  categoryId: z.nullable(z.string()),
  type: TaskType,
  estimate: z.nullish(z.number()),
  comment: z.nullable(z.string()),
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type Series = z.infer<typeof Series>;
export const SeriesList = z.array(Series);

/** "Só esta", "Esta e as próximas", "Todas". */
export const SeriesScope = z.enum(["this", "following", "all"]);
export type SeriesScope = z.infer<typeof SeriesScope>;

export interface NewSeries {
  title: string;
  rule: string;
  startDate: string;
  time?: string | null;
  estimate?: number | null;
  group?: string;
  categoryId?: string | null;
  type?: TaskType;
  comment?: string | null;
}

export type SeriesChanges = Partial<
  Pick<
    NewSeries,
    "title" | "rule" | "startDate" | "time" | "estimate" | "group" | "categoryId" | "type"
  >
>;

/** The answer to a change: the series now in force and the occurrences that changed. */
export const SeriesUpdate = z.object({
  series: Series,
  tasks: z.array(z.looseObject({ id: z.string() })),
});
export type SeriesUpdate = z.infer<typeof SeriesUpdate>;
