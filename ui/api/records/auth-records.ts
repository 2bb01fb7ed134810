import { z } from "zod/mini";
import { absoluteUrl, email, timestamp, uuid } from "./rules";

export const LoginRequest = z.object({
  email,
  password: z.string().check(z.minLength(1, "Password is required")),
});
export type LoginRequest = z.infer<typeof LoginRequest>;

export const RegisterRequest = z.object({
  name: z.string().check(z.minLength(1, "Name is required")),
  email,
  password: z.string().check(z.minLength(6, "Password must be at least 6 characters")),
  bio: z.nullish(z.string()),
});
export type RegisterRequest = z.infer<typeof RegisterRequest>;

/** Reply of a password sign-in and of a finished Google sign-in. */
export const AuthResponse = z.object({
  access_token: z.string(),
  refresh_token: z.string(),
  user: z.object({ id: uuid, name: z.string(), email }),
});
export type AuthResponse = z.infer<typeof AuthResponse>;

/** Reply of a registration, which does not sign the user in. */
export const RegisteredUser = z.object({
  id: uuid,
  name: z.string(),
  email,
  bio: z.nullish(z.string()),
  timePreferences: z.nullish(z.string()),
  createdAt: timestamp,
  updatedAt: timestamp,
});
export type RegisteredUser = z.infer<typeof RegisteredUser>;

export const GoogleAuthStart = z.object({
  /** Google's consent page, opened in the system browser. */
  authUrl: absoluteUrl,
  /** The key under which the backend reports the sign-in's outcome. */
  state: z.string(),
  /** Proves to the backend that a poll comes from the client that started the sign-in. */
  pollSecret: z.string(),
});
export type GoogleAuthStart = z.infer<typeof GoogleAuthStart>;
