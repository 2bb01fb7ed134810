const pad = (value: number) => String(value).padStart(2, "0");

/** Whole minutes as hours and minutes, "01:30" for 90; nothing left reads "00:00". */
export function formatRemaining(minutes: number): string {
  if (!(minutes > 0)) return "00:00";
  const whole = Math.ceil(minutes);
  return `${pad(Math.floor(whole / 60))}:${pad(whole % 60)}`;
}

const count = (value: number, one: string, many: string) => `${value} ${value === 1 ? one : many}`;

/**
 * The remaining time as a screen reader says it, in whole minutes: "Faltam 25 minutos",
 * "Falta 1 hora e 5 minutos"; it changes once a minute, never with the seconds.
 */
export function spokenRemaining(minutes: number): string {
  if (!(minutes > 0)) return "O tempo acabou";
  const whole = Math.ceil(minutes);
  const hours = Math.floor(whole / 60);
  const rest = whole % 60;
  // The verb agrees with the first amount said: "Falta 1 hora e 5 minutos".
  const verb = (hours || rest) === 1 ? "Falta" : "Faltam";
  const amounts = [
    ...(hours > 0 ? [count(hours, "hora", "horas")] : []),
    ...(rest > 0 ? [count(rest, "minuto", "minutos")] : []),
  ];
  return `${verb} ${amounts.join(" e ")}`;
}
