/** The local date at 00:00 of a date input's "YYYY-MM-DD" text, or undefined when it is not one. */
export function parseDateField(text: string): Date | undefined {
  const [year, month, day] = text.split("-").map((part) => (part === "" ? NaN : Number(part)));
  const valid = (value: number | undefined): value is number =>
    value !== undefined && Number.isInteger(value) && value !== 0;
  if (!valid(year) || !valid(month) || !valid(day)) return undefined;
  return new Date(year, month - 1, day);
}
