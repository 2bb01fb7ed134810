import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { ToastContext } from "./toast-context";

export const NOTICE_LIFETIME_MS = 4000;
const MAX_NOTICES = 3;
// The enter transition starts a moment after the notice is in the page, so it has a start state.
const ENTER_DELAY_MS = 10;

interface Notice {
  id: number;
  message: string;
}

/** Error notices: a column at the top centre, above everything, dialogs included. */
export function ToastProvider({ children }: { children: ReactNode }) {
  const [notices, setNotices] = useState<Notice[]>([]);
  const nextId = useRef(1);
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());

  const remove = useCallback((id: number) => {
    const timer = timers.current.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(id);
    setNotices((current) => current.filter((notice) => notice.id !== id));
  }, []);

  const showError = useCallback(
    (message: string) => {
      const id = nextId.current++;
      setNotices((current) => [...current.slice(-(MAX_NOTICES - 1)), { id, message }]);
      timers.current.set(
        id,
        setTimeout(() => remove(id), NOTICE_LIFETIME_MS),
      );
    },
    [remove],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const value = useMemo(() => ({ showError }), [showError]);

  return (
    <ToastContext.Provider value={value}>
      {children}
      <div className="pointer-events-none fixed top-[1.5rem] left-1/2 z-[1000] flex w-[calc(100%-2rem)] max-w-[28rem] -translate-x-1/2 flex-col items-center gap-[0.5rem]">
        {notices.map((notice) => (
          <ErrorNotice
            key={notice.id}
            message={notice.message}
            onDismiss={() => remove(notice.id)}
          />
        ))}
      </div>
    </ToastContext.Provider>
  );
}

function ErrorNotice({ message, onDismiss }: { message: string; onDismiss: () => void }) {
  const [entered, setEntered] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setEntered(true), ENTER_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return (
    <div
      role="alert"
      onClick={onDismiss}
      className={`pointer-events-auto w-full max-w-[28rem] cursor-pointer rounded-lg border border-red-500/60 bg-red-950/85 px-[1rem] py-[0.6rem] text-[0.93rem] text-red-50 shadow-lg backdrop-blur-sm transition-all duration-200 ease-out ${
        entered ? "translate-y-0 opacity-100" : "-translate-y-2 opacity-0"
      }`}
    >
      {message}
    </div>
  );
}
