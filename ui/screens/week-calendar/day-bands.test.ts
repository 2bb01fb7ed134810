import type { CalendarItem } from "@/planner/store/calendar-item";
import { keepUnchanged, placeInBands } from "./day-bands";
import { overlapLayout } from "./overlap-layout";

const at = (hh: number, mm = 0) => new Date(2026, 11, 16, hh, mm);
const entry = (id: string, start: Date, end: Date) =>
  ({ id, title: id, start, end }) as CalendarItem;

const summary = (bands: ReturnType<typeof placeInBands>) =>
  bands.flatMap((cards, band) =>
    cards.map(({ item, top, height, index, count }) => [band, item.id, top, height, index, count]),
  );

describe("a day's bands", () => {
  it("puts each card in the band its top falls in, placed from that band's top", () => {
    const items = [
      entry("late", at(23, 30), at(23, 45)),
      entry("early", at(0), at(0, 30)),
      entry("edge", at(3), at(4)),
      entry("across", at(2, 30), at(3, 30)),
    ];
    expect(summary(placeInBands(items, overlapLayout(items)))).toEqual([
      [0, "early", 0, 24, 0, 1],
      [0, "across", 120, 48, 0, 2],
      [1, "edge", 0, 48, 1, 2],
      [7, "late", 120, 12, 0, 1],
    ]);
  });

  it("keeps a band's previous cards while nothing in it moved", () => {
    const still = entry("still", at(1), at(2));
    const moving = entry("moving", at(10), at(11));
    const before = placeInBands([still, moving], overlapLayout([still, moving]));
    const moved = { ...moving, start: at(10, 5), end: at(11, 5) };
    const after = keepUnchanged(
      before,
      placeInBands([still, moved], overlapLayout([still, moved])),
    );
    expect(after[0]).toBe(before[0]);
    expect(after[3]).not.toBe(before[3]);
    expect(after[3][0].top).toBe(52);
    expect(keepUnchanged(null, before)).toEqual(before);
  });
});
