import { followBehavior } from "./scroll-behavior";

describe("how the list follows its end", () => {
  it.each([
    ["a conversation opened in an empty panel", [undefined, 0], ["a", 500], "instant"],
    ["another conversation opened", ["a", 500], ["b", 12], "instant"],
    ["a message added to the one being read", ["a", 4], ["a", 5], "smooth"],
    ["the answer replacing the placeholder", ["a", 5], ["a", 6], "smooth"],
    ["the first message of a new conversation", [undefined, 0], ["temp-1", 1], "instant"],
    ["the sending flag alone", ["a", 6], ["a", 6], "smooth"],
  ] as const)("%s: %s", (_case, [firstBefore, countBefore], [firstAfter, countAfter], behavior) => {
    expect(
      followBehavior(
        { firstId: firstBefore, count: countBefore },
        { firstId: firstAfter, count: countAfter },
      ),
    ).toBe(behavior);
  });
});
