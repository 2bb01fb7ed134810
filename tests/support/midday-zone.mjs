// Tests that plan "today" run in a time zone where it is early afternoon right now, so the day has
// room before and after the present at whatever hour the suite runs (a CI run at 23:50 included).

/**
 * A fixed-offset IANA zone in which `now` falls between 12:00 and 12:59. The "Etc/GMT" zones count
 * their offset the other way round: "Etc/GMT-3" is three hours ahead of UTC.
 */
export function middayZone(now = new Date()) {
  const ahead = 12 - now.getUTCHours(); // from −11 to +12, all of them real zones
  if (ahead === 0) return "Etc/GMT";
  return `Etc/GMT${ahead > 0 ? "-" : "+"}${Math.abs(ahead)}`;
}

/** `minutes` from now (negative for the past) as an ISO 8601 UTC text, to the whole minute. */
export function minutesFromNow(minutes, now = new Date()) {
  const at = new Date(now.getTime() + minutes * 60_000);
  at.setUTCSeconds(0, 0);
  return at.toISOString();
}
