const pad = (value: number) => String(value).padStart(2, "0");

/** Whole minutes as hours and minutes, "01:30" for 90; nothing left reads "00:00". */
export function formatRemaining(minutes: number): string {
  if (!(minutes > 0)) return "00:00";
  const whole = Math.ceil(minutes);
  return `${pad(Math.floor(whole / 60))}:${pad(whole % 60)}`;
}

const count = (value: number, one: string, many: string) => `${value} ${value === 1 ? one : many}`;

/**
 * The remaining time as a screen reader says it, in whole minutes: "25 minutos restantes",
 * "1 hora e 5 minutos restantes"; it changes once a minute, never with the seconds.
 */
export function spokenRemaining(minutes: number): string {
  if (!(minutes > 0)) return "Tempo esgotado";
  const whole = Math.ceil(minutes);
  const hours = Math.floor(whole / 60);
  const rest = whole % 60;
  // One minute or one hour on its own is singular; anything more is plural.
  const plural = whole === 1 || whole === 60 ? "restante" : "restantes";
  if (hours === 0) return `${count(rest, "minuto", "minutos")} ${plural}`;
  const hoursText = count(hours, "hora", "horas");
  return rest === 0
    ? `${hoursText} ${plural}`
    : `${hoursText} e ${count(rest, "minuto", "minutos")} ${plural}`;
}
