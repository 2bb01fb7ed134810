import { useCallback, useEffect, useRef } from "react";
import { useCalendarData } from "./use-calendar-data";

type Pair = [number, number];

/** The Google Calendar link and the events of the visible range, kept in step with that range. */
export function useGoogleCalendar(startDate?: Date | null, endDate?: Date | null) {
  const data = useCalendarData();
  const { ensureLoaded, fetchGoogleEvents, googleConnected } = data;
  const requested = useRef<Pair | null>(null);
  const startMs = startDate ? startDate.getTime() : null;
  const endMs = endDate ? endDate.getTime() : null;

  useEffect(() => {
    void ensureLoaded();
  }, [ensureLoaded]);

  useEffect(() => {
    if (!googleConnected || startMs === null || endMs === null) return;
    const last = requested.current;
    if (last && last[0] === startMs && last[1] === endMs) return;
    requested.current = [startMs, endMs];
    void fetchGoogleEvents(new Date(startMs), new Date(endMs));
  }, [googleConnected, startMs, endMs, fetchGoogleEvents]);

  // After the shown calendars change: the range is the same but its events are not, so the
  // store's rule against asking for the range it holds is bypassed.
  const refreshEventsForCurrentRange = useCallback(async () => {
    requested.current = null;
    if (!googleConnected || startMs === null || endMs === null) return;
    requested.current = [startMs, endMs];
    await fetchGoogleEvents(new Date(startMs), new Date(endMs), { fresh: true });
  }, [googleConnected, startMs, endMs, fetchGoogleEvents]);

  return {
    isConnected: data.googleConnected,
    googleEvents: data.googleEvents,
    isLoading: data.isLoadingGoogle,
    error: data.googleError,
    connectGoogle: data.connectGoogle,
    disconnectGoogle: data.disconnectGoogle,
    refreshEvents: data.fetchGoogleEvents,
    refreshEventsForCurrentRange,
  };
}
