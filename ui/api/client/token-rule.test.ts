import { isExpectedPollMiss, travelsWithoutToken } from "./token-rule";

describe("which requests travel without the bearer header", () => {
  it.each([
    ["POST", "/user", true],
    ["post", "/admin/user", true],
    ["POST", "/user?x=1", true],
    ["PATCH", "/user", false],
    ["GET", "/user/7c1d", false],
    ["POST", "/user/login", true],
    ["POST", "/user/refresh", true],
    ["POST", "/user/auth/google/init", true],
    ["GET", "/user/auth/google/poll/abc", true],
    ["GET", "/user/routines", false],
    ["GET", "/tasks?next=/user/login", false],
    ["POST", "/categories", false],
  ])("%s %s → %s", (method, path, expected) => {
    expect(travelsWithoutToken(method, path)).toBe(expected);
  });
});

describe("which failures go unlogged", () => {
  it.each([
    ["/user/auth/google/poll/abc", 404, true],
    ["/user/auth/google/poll/abc", 500, false],
    ["/user/auth/google/init", 404, false],
    ["/tasks", 404, false],
    ["/user/auth/google/poll/abc", undefined, false],
  ])("%s answering %s → %s", (path, status, expected) => {
    expect(isExpectedPollMiss(path, status)).toBe(expected);
  });
});
