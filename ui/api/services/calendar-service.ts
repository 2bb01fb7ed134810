import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import type {
  ConnectionStatus,
  GoogleCalendarEntry,
  GoogleConnectStart,
  GoogleEvent,
} from "../records/calendar-records";

/**
 * The Google Calendar link held by the backend. Replies are handed on as received and failures
 * unchanged, so callers can tell a lapsed authorisation (403, GOOGLE_REAUTH_REQUIRED).
 */
export function createCalendarService(client: ApiClient) {
  const data = async <T>(reply: Promise<{ data: unknown }>) => (await reply).data as T;

  return {
    connectGoogle: () => data<GoogleConnectStart>(client.get("/schedules/google/connect")),

    getConnectionStatus: () => data<ConnectionStatus>(client.get("/schedules/google/status")),

    /** Each bound only when given. */
    getGoogleEvents(startDate?: string, endDate?: string): Promise<GoogleEvent[]> {
      const query = new URLSearchParams();
      if (startDate) query.set("startDate", startDate);
      if (endDate) query.set("endDate", endDate);
      return data(client.get(`/schedules/google?${query}`));
    },

    listAvailableCalendars: () =>
      data<GoogleCalendarEntry[]>(client.get("/schedules/google/calendars")),

    /** The complete selection; an empty list shows every calendar. */
    updateSelectedCalendars: (calendarIds: string[]) =>
      data<unknown>(client.put("/schedules/google/calendars", { calendarIds })),

    getSelectedCalendars: () => data<unknown>(client.get("/schedules/google/calendars/selected")),

    async disconnectGoogle(): Promise<void> {
      await client.delete("/schedules/google/disconnect");
    },
  };
}

export type CalendarService = ReturnType<typeof createCalendarService>;

export const CalendarService: CalendarService = createCalendarService(apiClient);
