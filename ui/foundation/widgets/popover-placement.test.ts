import { placePopover } from "./popover-placement";

const viewport = { width: 1000, height: 800 };
const popover = { width: 200, height: 300 };
const anchorAt = (top: number, left: number) => ({
  top,
  left,
  bottom: top + 30,
  right: left + 100,
});

describe("placePopover", () => {
  it.each([
    [
      "room below: below the anchor, at its left edge",
      anchorAt(100, 50),
      "start",
      "below",
      134,
      50,
    ],
    ["near the bottom: above the anchor", anchorAt(600, 50), "start", "above", 296, 50],
    ["end alignment: right edges meet", anchorAt(100, 500), "end", "below", 134, 400],
    ["near the right edge: pulled back in", anchorAt(100, 950), "start", "below", 134, 792],
  ] as const)("%s", (_, anchor, align, side, top, left) => {
    expect(placePopover({ anchor, popover, viewport, align })).toEqual({ side, top, left });
  });

  it("stays below when neither side fits but below has more room, pulled up to stay inside", () => {
    const placed = placePopover({
      anchor: anchorAt(300, 0),
      popover: { width: 50, height: 700 },
      viewport,
    });
    expect(placed.side).toBe("below");
    expect(placed.top).toBe(92);
  });

  it("honours a preference for above while it fits", () => {
    expect(
      placePopover({ anchor: anchorAt(400, 0), popover, viewport, prefer: "above" }).side,
    ).toBe("above");
  });
});
