import type { z } from "zod/mini";

/** A record that breaks its rules; the message lists every broken rule's message. */
export class ValidationError extends Error {
  readonly issues: readonly z.core.$ZodIssue[];

  constructor(issues: readonly z.core.$ZodIssue[]) {
    super(issues.map((issue) => issue.message).join("; "));
    this.name = "ValidationError";
    this.issues = issues;
  }
}

/** Checks a value against its record: fields not declared are dropped, defaults filled in. */
export function validate<S extends z.ZodMiniType>(schema: S, value: unknown): z.output<S> {
  const result = schema.safeParse(value);
  if (!result.success) throw new ValidationError(result.error.issues);
  return result.data;
}
