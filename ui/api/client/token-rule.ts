const NO_TOKEN_PATHS = ["/user/login", "/user/refresh", "/user/auth/google"];
const GOOGLE_POLL_PATH = "/user/auth/google/poll/";

const withoutQuery = (path: string) => path.split("?", 1)[0];

/** Sign-in, registration, renewal and Google sign-in are sent without the bearer header. */
export function travelsWithoutToken(method: string, path: string): boolean {
  const bare = withoutQuery(path);
  if (method.toLowerCase() === "post" && bare.endsWith("/user")) return true;
  return NO_TOKEN_PATHS.some((prefix) => bare.includes(prefix));
}

/** A pending Google sign-in answers its poll with 404: expected, so not worth a log line. */
export function isExpectedPollMiss(path: string, status: number | undefined): boolean {
  return status === 404 && withoutQuery(path).includes(GOOGLE_POLL_PATH);
}
