import "@testing-library/jest-dom/vitest";
import { configure } from "@testing-library/react";

// A wait may cover a chain of requests to the real server; on a busy two-core machine that takes
// seconds, not the library's default one. Kept under the test timeout, so that a wait that fails
// still reports what the page showed.
configure({ asyncUtilTimeout: 10_000 });
