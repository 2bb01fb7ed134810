import { decideLeave, type LeaveState } from "./quick-add-leave";

const base: LeaveState = {
  title: "Ligar",
  menuOpen: false,
  groupRow: null,
  bottomRowOpen: true,
  bottomCategory: "Geral",
};

describe("leaving the new-task title", () => {
  it.each([
    ["a menu of the entry is open", { menuOpen: true }, { kind: "stay" }],
    ["the title is empty", { title: "" }, { kind: "close" }],
    ["the title is blank", { title: "   " }, { kind: "close" }],
    ["a group's row is open", { groupRow: "Casa" }, { kind: "commit", group: "Casa" }],
    ["the bottom row is open", {}, { kind: "commit", group: "Geral" }],
    ["no row is open", { bottomRowOpen: false }, { kind: "stay" }],
  ])("when %s", (_name, changes, decision) => {
    expect(decideLeave({ ...base, ...changes })).toEqual(decision);
  });
});
