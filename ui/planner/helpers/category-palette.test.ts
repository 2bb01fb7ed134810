import { CATEGORY_PALETTE, resolveCategoryColor } from "./category-palette";

describe("resolveCategoryColor", () => {
  it.each([
    ["a stored palette colour wins over the id", "abc", "Casa", "teal", "teal"],
    ["the id's code units decide without a stored colour", "abc", "Casa", null, "pink"],
    ["a stored colour outside the palette falls back to the id", "abc", "Casa", "#ff0000", "pink"],
    ["the name decides when the id is empty", "", "abc", undefined, "pink"],
    ["the name decides when the id is missing", undefined, "b", undefined, "yellow"],
    ["an empty text gives blue", "", "", null, "blue"],
    ["nothing at all gives blue", undefined, undefined, undefined, "blue"],
  ])("%s", (_case, id, name, stored, expected) => {
    expect(resolveCategoryColor(id, name, stored).name).toBe(expected);
  });

  it("keeps the ten colours in their fixed order with the accent at 60 % as background", () => {
    expect(CATEGORY_PALETTE.map((entry) => entry.name)).toEqual([
      "blue",
      "green",
      "purple",
      "orange",
      "pink",
      "indigo",
      "teal",
      "red",
      "yellow",
      "cyan",
    ]);
    expect(CATEGORY_PALETTE[4]).toEqual({
      name: "pink",
      accent: "#ec4899",
      border: "#ec4899",
      background: "#ec489999",
      text: "#f9a8d4",
    });
  });
});
