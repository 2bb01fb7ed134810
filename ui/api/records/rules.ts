import { z } from "zod/mini";

/** 8-4-4-4-12 hexadecimal digits, either case; no version or variant check. */
export const UUID_PATTERN =
  /^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$/;

/**
 * Local part of letters, digits and _ ' + - . that neither starts with a dot nor holds two in a
 * row, and ends in a letter, digit, _, + or -; then dot-terminated labels that start with a letter
 * or digit; then a final label of two or more letters.
 */
export const EMAIL_PATTERN =
  /^(?!\.)(?!.*\.\.)[A-Za-z0-9_'+.-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;

/** "HH:MM", 00:00 to 23:59. */
export const TIME_OF_DAY_PATTERN = /^(?:[01]\d|2[0-3]):[0-5]\d$/;

const isAbsoluteUrl = (text: string) => {
  try {
    new URL(text);
    return true;
  } catch {
    return false;
  }
};

export const uuid = z.string().check(z.regex(UUID_PATTERN, "Invalid UUID"));
export const email = z.string().check(z.regex(EMAIL_PATTERN, "Invalid email format"));
export const absoluteUrl = z.string().check(z.refine(isAbsoluteUrl, "Invalid URL"));
export const timeOfDay = z.string().check(z.regex(TIME_OF_DAY_PATTERN, "Invalid time of day"));
/** ISO 8601 text as the backend sends it. */
export const timestamp = z.iso.datetime({ offset: true });
/** On the wire a timestamp; a value already converted to a date is accepted too. */
export const timestampOrDate = z.union([timestamp, z.date()]);
