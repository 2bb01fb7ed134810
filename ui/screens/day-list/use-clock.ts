import { useEffect, useState } from "react";

const systemClock = () => new Date();

/** The current time, refreshed every `intervalMs`; `now` must be a stable function. */
export function useClock(intervalMs: number, now: () => Date = systemClock): Date {
  const [time, setTime] = useState(now);
  useEffect(() => {
    const timer = window.setInterval(() => setTime(now()), intervalMs);
    return () => window.clearInterval(timer);
  }, [intervalMs, now]);
  return time;
}
