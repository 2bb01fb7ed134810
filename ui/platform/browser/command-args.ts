import type { CommandArgs } from "../types";

// The same texts the desktop bridge answers for arguments it cannot decode, so the web build
// fails exactly like the desktop app.
export const missingKey = (cmd: string, key: string) =>
  `command ${cmd} missing required key ${key}`;
export const invalidArgs = (cmd: string, key: string, reason: string) =>
  `invalid args \`${key}\` for command \`${cmd}\`: ${reason}`;

function present(cmd: string, args: CommandArgs, key: string): unknown {
  const value = args[key];
  if (value === undefined || value === null) throw missingKey(cmd, key);
  return value;
}

export function requireText(cmd: string, args: CommandArgs, key: string): string {
  const value = present(cmd, args, key);
  if (typeof value !== "string") throw invalidArgs(cmd, key, "expected a string");
  return value;
}

export function requireNumber(cmd: string, args: CommandArgs, key: string): number {
  const value = present(cmd, args, key);
  if (typeof value !== "number" || !Number.isFinite(value)) {
    throw invalidArgs(cmd, key, "expected a number");
  }
  return value;
}

/** Checks an object argument field by field; `fields` maps each field to its check. */
export function requireRecord(
  cmd: string,
  args: CommandArgs,
  key: string,
  fields: Record<string, (value: unknown) => boolean>,
): Record<string, unknown> {
  const value = present(cmd, args, key);
  if (typeof value !== "object" || Array.isArray(value)) {
    throw invalidArgs(cmd, key, "expected an object");
  }
  const record = value as Record<string, unknown>;
  for (const [field, valid] of Object.entries(fields)) {
    if (!(field in record)) throw invalidArgs(cmd, key, `missing field \`${field}\``);
    if (!valid(record[field])) throw invalidArgs(cmd, key, `invalid value for field \`${field}\``);
  }
  return record;
}

export const isText = (value: unknown) => typeof value === "string";
export const isInt32 = (value: unknown) =>
  typeof value === "number" && Number.isInteger(value) && value >= -(2 ** 31) && value < 2 ** 31;
