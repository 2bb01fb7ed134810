import { categoryChoices, loadTaskGroups } from "./task-groups";

describe("category choices", () => {
  it.each([
    ["the current name first", "Casa", ["Trabalho", "Casa"], ["Casa", "Trabalho"]],
    ["no empty names", "", ["", "Trabalho", " "], ["Trabalho"]],
    ["no duplicates", "Geral", ["Geral", "Geral", "Saúde"], ["Geral", "Saúde"]],
  ])("%s", (_case, current, loaded, choices) => {
    expect(categoryChoices(current, loaded)).toEqual(choices);
  });
});

describe("loading the category names", () => {
  it("shares a running request and asks again once it has ended", async () => {
    let calls = 0;
    const source = { getTaskGroups: async () => [`Casa ${++calls}`] };

    const together = await Promise.all([loadTaskGroups(source), loadTaskGroups(source)]);
    const later = await loadTaskGroups(source);

    expect(together).toEqual([["Casa 1"], ["Casa 1"]]);
    expect(later).toEqual(["Casa 2"]);
  });

  it("lets the next editor try again after a failure", async () => {
    let fail = true;
    const source = {
      getTaskGroups: async () => {
        if (fail) throw new Error("Failed to fetch task groups");
        return ["Casa"];
      },
    };
    await expect(loadTaskGroups(source)).rejects.toThrow("Failed to fetch task groups");
    fail = false;
    await expect(loadTaskGroups(source)).resolves.toEqual(["Casa"]);
  });
});
