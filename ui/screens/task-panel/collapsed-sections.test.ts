import { MemoryStorage } from "@/test/memory-storage";
import {
  COLLAPSED_SECTIONS_KEY,
  readCollapsedSections,
  writeCollapsedSections,
} from "./collapsed-sections";

describe("the stored collapse state", () => {
  it.each([
    ["nothing stored", null, { backlog: false, overdue: false }],
    ["both members", '{"backlog":true,"overdue":true}', { backlog: true, overdue: true }],
    ["a missing member", '{"backlog":true}', { backlog: true, overdue: false }],
    [
      "a member that is not a boolean",
      '{"backlog":"yes","overdue":1}',
      { backlog: false, overdue: false },
    ],
    ["corrupted text", "{backlog:", { backlog: false, overdue: false }],
    ["a list", "[true,true]", { backlog: false, overdue: false }],
    ["a bare value", "true", { backlog: false, overdue: false }],
  ])("%s reads as %j", (_name, stored, expected) => {
    const storage = new MemoryStorage();
    if (stored !== null) storage.setItem(COLLAPSED_SECTIONS_KEY, stored);
    expect(readCollapsedSections(storage)).toEqual(expected);
  });

  it("survives a write and a read, as after a restart", () => {
    const storage = new MemoryStorage();
    writeCollapsedSections({ backlog: true, overdue: false }, storage);
    expect(readCollapsedSections(storage)).toEqual({ backlog: true, overdue: false });
  });

  it("ignores a store that refuses to read or write", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
    } as unknown as Storage;
    expect(readCollapsedSections(broken)).toEqual({ backlog: false, overdue: false });
    expect(() => writeCollapsedSections({ backlog: true, overdue: true }, broken)).not.toThrow();
  });
});
