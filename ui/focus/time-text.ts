const pad = (value: number) => String(value).padStart(2, "0");

/** Whole minutes as hours and minutes, "01:30" for 90; nothing left reads "00:00". */
export function formatRemaining(minutes: number): string {
  if (!(minutes > 0)) return "00:00";
  const whole = Math.ceil(minutes);
  return `${pad(Math.floor(whole / 60))}:${pad(whole % 60)}`;
}
