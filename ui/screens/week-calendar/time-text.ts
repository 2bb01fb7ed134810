const formats = new Map<string, Intl.DateTimeFormat>();

function format(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${locale}|${JSON.stringify(options)}`;
  let found = formats.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(locale, options);
    formats.set(key, found);
  }
  return found;
}

/** Two-digit hour and minute on the 24-hour clock: "09:05". */
export const clockTime = (date: Date, locale = "pt-BR"): string =>
  format(locale, { hour: "2-digit", minute: "2-digit", hourCycle: "h23" }).format(date);

/** Two-digit day and month: "16/12". */
export const dayAndMonth = (date: Date, locale = "pt-BR"): string =>
  format(locale, { day: "2-digit", month: "2-digit" }).format(date);

/** The locale's abbreviated month: "dez." in pt-BR. */
export const shortMonth = (date: Date, locale = "pt-BR"): string =>
  format(locale, { month: "short" }).format(date);
