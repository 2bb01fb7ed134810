import { weekdayOf } from "./rule-parts";

export interface RepeatPreset {
  label: string;
  rule: string;
}

/** The quick choices of "Repetir", for a task on `day`. */
export function repeatPresets(day: Date): RepeatPreset[] {
  const month = day.getMonth() + 1;
  const date = day.getDate();
  return [
    { label: "Todo dia", rule: "FREQ=DAILY" },
    { label: "Dias úteis", rule: "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" },
    { label: "Toda semana neste dia", rule: `FREQ=WEEKLY;BYDAY=${weekdayOf(day)}` },
    { label: "Todo mês neste dia", rule: `FREQ=MONTHLY;BYMONTHDAY=${date}` },
    { label: "Todo ano", rule: `FREQ=YEARLY;BYMONTH=${month};BYMONTHDAY=${date}` },
  ];
}
