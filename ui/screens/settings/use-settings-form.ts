import { useCallback, useEffect, useRef, useState } from "react";
import { messageForPeople } from "@/api/client/error-styles";
import type { Routine } from "@/api/records/routine-records";
import { useServices } from "@/foundation/services/use-services";
import { useUser } from "@/foundation/user/use-user";
import { NEW_PAUSE_END, NEW_PAUSE_START } from "@/planner/pauses/pause-rules";
import { saveSettings, type SaveProgress } from "./save-settings";
import {
  blockedRoutines,
  dayWindowOf,
  draftsOf,
  planSettingsSave,
  type DayWindow,
  type PauseDraft,
} from "./settings-plan";

export const LOAD_FALLBACK = "Erro ao carregar configurações";
export const SAVE_FALLBACK = "Erro ao salvar configurações";

/**
 * The settings dialog's state: loaded whenever it opens (and when the profile's window changes
 * meanwhile), saved in the order the backend's planner expects.
 */
export function useSettingsForm(open: boolean, onClose: () => void) {
  const services = useServices();
  const { user, setUser } = useUser();
  const [dayWindow, setDayWindow] = useState<DayWindow>(() => dayWindowOf(null));
  const [drafts, setDrafts] = useState<PauseDraft[]>([]);
  const [loaded, setLoaded] = useState<Routine[]>([]);
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nextKey = useRef(0);
  // Bumped by every load and every closing: an answer for an older one is dropped.
  const session = useRef(0);
  // The profile window the fields stand for while open: the loaded one, or the one just saved.
  const shownWindow = useRef<string | null>(null);

  const startTime = user?.startTime;
  const endTime = user?.endTime;
  const load = useCallback(
    async (current: number) => {
      setLoading(true);
      setError(null);
      try {
        const blocked = blockedRoutines(await services.routines.list());
        if (current !== session.current) return;
        setLoaded(blocked);
        setDrafts(draftsOf(blocked, nextKey.current));
        nextKey.current += blocked.length;
        setDayWindow(dayWindowOf({ startTime, endTime }));
      } catch (failure) {
        if (current === session.current) setError(messageForPeople(failure, LOAD_FALLBACK));
      } finally {
        if (current === session.current) setLoading(false);
      }
    },
    [services, startTime, endTime],
  );

  useEffect(() => {
    const profileWindow = `${startTime}–${endTime}`;
    if (!open) {
      shownWindow.current = null;
      session.current++;
      return;
    }
    // The dialog's own save moves the profile's window to what the fields already hold.
    if (shownWindow.current === profileWindow) return;
    shownWindow.current = profileWindow;
    void load(++session.current);
  }, [open, startTime, endTime, load]);

  const changeDraft = useCallback((key: number, changes: Partial<Omit<PauseDraft, "key">>) => {
    setDrafts((rows) => rows.map((row) => (row.key === key ? { ...row, ...changes } : row)));
  }, []);
  const removeDraft = useCallback((key: number) => {
    setDrafts((rows) => rows.filter((row) => row.key !== key));
  }, []);
  const addDraft = useCallback(() => {
    const key = nextKey.current++;
    setDrafts((rows) => [...rows, { key, name: "", start: NEW_PAUSE_START, end: NEW_PAUSE_END }]);
  }, []);

  async function save() {
    const current = session.current;
    const alive = () => current === session.current;
    setSaving(true);
    setError(null);
    const progress: SaveProgress = {
      // The new window takes effect in every view at once, even if the dialog was closed meanwhile.
      profileSaved(saved) {
        if (alive()) shownWindow.current = `${saved.startTime}–${saved.endTime}`;
        setUser(saved);
      },
      removed: (id) => alive() && setLoaded((list) => list.filter((item) => item.id !== id)),
      created(key, routine) {
        if (!alive()) return;
        setLoaded((list) => [...list, routine]);
        setDrafts((rows) =>
          rows.map((row) => (row.key === key ? { ...row, routineId: routine.id } : row)),
        );
      },
      updated: (routine) =>
        alive() &&
        setLoaded((list) => list.map((item) => (item.id === routine.id ? routine : item))),
    };
    try {
      await saveSettings(planSettingsSave(user, dayWindow, drafts, loaded), services, progress);
      if (alive()) onClose();
    } catch (failure) {
      if (alive()) setError(messageForPeople(failure, SAVE_FALLBACK));
    } finally {
      setSaving(false);
    }
  }

  return {
    dayWindow,
    setStart: (start: string) => setDayWindow((current) => ({ ...current, start })),
    setEnd: (end: string) => setDayWindow((current) => ({ ...current, end })),
    drafts,
    changeDraft,
    removeDraft,
    addDraft,
    loading,
    saving,
    error,
    save,
  };
}
