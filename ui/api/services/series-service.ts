import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { logAndPassOn } from "../client/error-styles";
import {
  Series,
  SeriesList,
  SeriesUpdate,
  type NewSeries,
  type SeriesChanges,
  type SeriesScope,
} from "../records/series-records";
import { validate } from "../records/validation-error";
import { segment } from "./path-segment";

const seriesPath = (id: string) => `/series/${segment(id)}`;

/**
 * Repeating tasks. `occurrenceDate` names the occurrence a "this" or "following" change starts
 * from; "all" needs none. Failures pass on as they came:
 * the server's refusals carry a Portuguese message meant for the person.
 */
export function createSeriesService(client: ApiClient) {
  return {
    create: (series: NewSeries): Promise<Series> =>
      logAndPassOn("Error creating series:", async () =>
        validate(Series, (await client.post("/series", series)).data),
      ),

    list: (): Promise<Series[]> =>
      logAndPassOn("Error fetching series:", async () =>
        validate(SeriesList, (await client.get("/series")).data),
      ),

    get: (id: string): Promise<Series> =>
      logAndPassOn("Error fetching series:", async () =>
        validate(Series, (await client.get(seriesPath(id))).data),
      ),

    update: (
      id: string,
      scope: SeriesScope,
      occurrenceDate: string | null,
      changes: SeriesChanges,
    ): Promise<SeriesUpdate> =>
      logAndPassOn("Error updating series:", async () => {
        const body = { ...changes, scope, ...(occurrenceDate ? { occurrenceDate } : {}) };
        return validate(SeriesUpdate, (await client.put(seriesPath(id), body)).data);
      }),

    remove: (id: string, scope: SeriesScope, occurrenceDate: string | null): Promise<void> =>
      logAndPassOn("Error deleting series:", async () => {
        const query = new URLSearchParams({ scope });
        if (occurrenceDate) query.set("occurrenceDate", occurrenceDate);
        await client.delete(`${seriesPath(id)}?${query.toString()}`);
      }),
  };
}

export type SeriesService = ReturnType<typeof createSeriesService>;

export const SeriesService: SeriesService = createSeriesService(apiClient);
