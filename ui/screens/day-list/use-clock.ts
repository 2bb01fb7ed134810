import { useEffect, useState } from "react";

/** The current time, refreshed every `intervalMs`. */
export function useClock(intervalMs: number, now: () => Date = () => new Date()): Date {
  const [time, setTime] = useState(now);
  useEffect(() => {
    const timer = window.setInterval(() => setTime(now()), intervalMs);
    return () => window.clearInterval(timer);
  }, [intervalMs, now]);
  return time;
}
