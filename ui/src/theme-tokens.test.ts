// @vitest-environment node
import { readFileSync } from "node:fs";
import { CATEGORY_PALETTE } from "@/planner/helpers/category-palette";

const css = readFileSync(new URL("./index.css", import.meta.url), "utf8");
const token = (name: string) =>
  new RegExp(`--color-${name}:\\s*(#[0-9a-f]+);`, "i").exec(css)?.[1]?.toLowerCase();

describe("the theme's colour tokens", () => {
  it("give every palette accent the value the palette resolves to", () => {
    for (const entry of CATEGORY_PALETTE) {
      expect([entry.name, token(`palette-${entry.name}`)]).toEqual([entry.name, entry.accent]);
    }
  });

  it.each([
    ["planner", "#111827"],
    ["primary", "#3b82f6"],
    ["today", "#ef4444"],
  ])("hold %s at %s", (name, value) => {
    expect(token(name)).toBe(value);
  });
});
