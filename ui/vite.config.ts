import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

const tests = "**/*.test.{ts,tsx}";
// Tests that start the real server (and often a fake Google) run apart, so a unit run stays quick.
const contractTests = "**/*.contract.test.{ts,tsx}";
const notTests = ["node_modules/**", "dist/**", "e2e/**"];

export default defineConfig({
  plugins: [react(), tailwindcss()],
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  server: { port: 5173, strictPort: true },
  // Both engines the app runs in preload modules natively.
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: false,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./vitest.setup.ts"],
    // Interaction tests type and click like a person; on a busy two-core machine that can take
    // several seconds without anything being wrong.
    testTimeout: 15_000,
    projects: [
      {
        extends: true,
        test: { name: "unit", include: [tests], exclude: [...notTests, contractTests] },
      },
      {
        extends: true,
        test: {
          name: "contract",
          include: [contractTests],
          exclude: notTests,
          benchmark: { include: [] },
        },
      },
    ],
  },
});
