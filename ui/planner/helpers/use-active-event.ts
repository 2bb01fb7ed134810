import { useEffect, useRef, useState } from "react";
import { notificationService } from "@/foundation/sound/notification-service";
import type { CalendarItem } from "../store/calendar-item";
import { findActiveEvent, startNoticeBody, type ActiveEvent } from "./active-event";

export const ACTIVE_EVENT_INTERVAL_MS = 10_000;

// An unchanged answer keeps the old object, so a caller that rebuilds its list on every render
// does not re-render (and re-evaluate) forever.
function sameActiveEvent(a: ActiveEvent | null, b: ActiveEvent | null): boolean {
  if (a === null || b === null) return a === b;
  return (
    a.event.id === b.event.id &&
    a.event.title === b.event.title &&
    a.event.start.getTime() === b.event.start.getTime() &&
    a.event.end.getTime() === b.event.end.getTime() &&
    a.timeRemaining === b.timeRemaining &&
    a.progress === b.progress
  );
}

export interface ActiveEventDeps {
  notifier?: Pick<typeof notificationService, "notify">;
  clock?: () => Date;
  locale?: string;
}

/**
 * The entry running now, re-evaluated every 10 s and whenever the list changes; announces each
 * newly started entry, but not the one already running when the tracker starts.
 */
export function useActiveEvent(
  items: readonly CalendarItem[],
  {
    notifier = notificationService,
    clock = () => new Date(),
    locale = "pt-BR",
  }: ActiveEventDeps = {},
): ActiveEvent | null {
  const [active, setActive] = useState<ActiveEvent | null>(null);
  const previousId = useRef<string | null>(null);
  const started = useRef(false);
  // Kept in refs so that a caller passing fresh functions does not restart the timer.
  const deps = useRef({ notifier, clock, locale });
  useEffect(() => {
    deps.current = { notifier, clock, locale };
  });

  useEffect(() => {
    const evaluate = () => {
      const { notifier: notify, clock: now, locale: lang } = deps.current;
      const found = findActiveEvent(items, now());
      const id = found ? found.event.id : null;
      if (found && id !== previousId.current && started.current) {
        void notify.notify(found.event.title, startNoticeBody(found.event.start, lang));
      }
      previousId.current = id;
      started.current = true;
      setActive((current) => (sameActiveEvent(current, found) ? current : found));
    };
    evaluate();
    const timer = setInterval(evaluate, ACTIVE_EVENT_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [items]);

  return active;
}
