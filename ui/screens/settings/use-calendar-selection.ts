import { useCallback, useEffect, useRef, useState } from "react";
import type { GoogleCalendarEntry } from "@/api/records/calendar-records";
import type { CalendarService } from "@/api/services/calendar-service";
import { savedSelection, selectionChanged } from "./calendar-selection";

export const LOAD_CALENDARS_FAILED = "Erro ao buscar agendas. Tente novamente.";
export const SAVE_SELECTION_FAILED = "Erro ao salvar seleção. Tente novamente.";

export type CalendarSelectionServices = Pick<
  CalendarService,
  "listAvailableCalendars" | "updateSelectedCalendars"
>;

/**
 * The linked account's calendars and the ones the user picks, listed whenever the link is (or
 * becomes) live; answers for a panel that has gone or lost its link are dropped.
 */
export function useCalendarSelection(
  linked: boolean,
  services: CalendarSelectionServices,
  callbacks: { onSelectionChanged(): void; onClose?(): void },
) {
  const [calendars, setCalendars] = useState<GoogleCalendarEntry[]>([]);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const session = useRef(0);

  const load = useCallback(
    async (current: number) => {
      setLoading(true);
      setError(null);
      try {
        const list = await services.listAvailableCalendars();
        if (current !== session.current) return;
        setCalendars(list);
        setSelected(savedSelection(list));
      } catch (failure) {
        if (current !== session.current) return;
        console.error("Error fetching calendars:", failure);
        setError(LOAD_CALENDARS_FAILED);
      } finally {
        if (current === session.current) setLoading(false);
      }
    },
    [services],
  );

  // Bumped when the link comes or goes and when the panel goes: older answers are dropped.
  useEffect(() => {
    const current = ++session.current;
    if (linked) void load(current);
    return () => {
      session.current = current + 1;
    };
  }, [linked, load]);

  function toggle(id: string) {
    setSelected((ids) => {
      const next = new Set(ids);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }

  async function save() {
    const current = session.current;
    const sent = new Set(selected);
    setSaving(true);
    setError(null);
    try {
      await services.updateSelectedCalendars([...sent]);
      // The shown events are stale now, even if the panel was closed meanwhile.
      callbacks.onSelectionChanged();
      if (current !== session.current) return;
      setCalendars((list) => list.map((entry) => ({ ...entry, isSelected: sent.has(entry.id) })));
      callbacks.onClose?.();
    } catch (failure) {
      if (current !== session.current) return;
      console.error("Error saving calendar selection:", failure);
      setError(SAVE_SELECTION_FAILED);
    } finally {
      setSaving(false);
    }
  }

  return {
    calendars,
    selected,
    loading,
    saving,
    error,
    changed: selectionChanged(calendars, selected),
    toggle,
    selectAll: () => setSelected(new Set(calendars.map((calendar) => calendar.id))),
    clear: () => setSelected(new Set()),
    save,
  };
}
