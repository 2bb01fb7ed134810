// @vitest-environment node
import { readFileSync } from "node:fs";
import { CATEGORY_PALETTE } from "@/planner/helpers/category-palette";

const css = readFileSync(new URL("./index.css", import.meta.url), "utf8");
const token = (name: string) =>
  new RegExp(`--color-${name}:\\s*(#[0-9a-f]+);`, "i").exec(css)?.[1]?.toLowerCase();

/** WCAG's contrast ratio of two "#rrggbb" colours. */
function contrast(a: string, b: string): number {
  const luminance = (hex: string) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const channel = parseInt(hex.slice(at, at + 2), 16) / 255;
      return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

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

  describe("read at WCAG AA (4.5:1) for small text", () => {
    const greys = ["muted-strong", "muted", "soft", "bright", "ink"];
    const grounds = ["planner", "surface", "surface-bright"];
    it.each(greys.flatMap((text) => grounds.map((ground) => [text, ground])))(
      "%s on %s",
      (text, ground) => {
        expect(contrast(token(text)!, token(ground)!)).toBeGreaterThanOrEqual(4.5);
      },
    );

    it.each([
      ["white", "primary-fill", "#ffffff"],
      ["white", "primary-fill-hover", "#ffffff"],
      ["white", "danger-fill", "#ffffff"],
      ["white", "danger-fill-hover", "#ffffff"],
      ["planner", "today", token("planner")!],
      ["planner", "danger", token("planner")!],
    ])("%s text on %s", (_, fill, text) => {
      expect(contrast(text, token(fill)!)).toBeGreaterThanOrEqual(4.5);
    });

    it("keep the dimmest grey dimmer than the muted one", () => {
      const onPage = (name: string) => contrast(token(name)!, token("planner")!);
      expect(onPage("muted-strong")).toBeLessThan(onPage("muted"));
    });
  });
});
