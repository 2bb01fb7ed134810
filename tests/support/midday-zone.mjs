// Tests that plan "today" run in a time zone where it is early afternoon right now, so the day has
// room before and after the present at whatever hour the suite runs (a CI run at 23:50 included).

/**
 * A fixed-offset IANA zone in which `now` falls within the hour `hour`, and that zone's offset
 * from UTC in hours. The "Etc/GMT" zones count their offset the other way round: "Etc/GMT-3" is
 * three hours ahead of UTC. With no offset the zone is "UTC", the name every engine reports back
 * (WebKit reports "Etc/GMT" as "UTC").
 */
export function zoneAtHour(hour, now = new Date()) {
  let offset = hour - now.getUTCHours();
  if (offset < -12) offset += 24;
  if (offset > 14) offset -= 24;
  const zone =
    offset === 0
      ? "UTC"
      : `Etc/GMT${offset > 0 ? "-" : "+"}${Math.abs(offset)}`;
  return { zone, offset };
}

/** A zone in which `now` falls between 12:00 and 12:59. */
export const middayZone = (now = new Date()) => zoneAtHour(12, now).zone;

/** `minutes` from now (negative for the past) as an ISO 8601 UTC text, to the whole minute. */
export function minutesFromNow(minutes, now = new Date()) {
  const at = new Date(now.getTime() + minutes * 60_000);
  at.setUTCSeconds(0, 0);
  return at.toISOString();
}
