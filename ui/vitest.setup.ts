import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/react";

// A wait may cover a chain of requests to the real server; on a busy two-core machine that takes
// seconds, not the library's default one. Kept under the test timeout, so that a wait that fails
// still reports what the page showed.
configure({ asyncUtilTimeout: 10_000 });

// The browser platform is imported in the background when `@/platform` loads. A quick test file
// can end before that import lands, and tearing the environment down under a pending import is
// an error of its own; let it land first.
afterAll(async () => {
  await import("@/platform/browser/browser-platform");
});
