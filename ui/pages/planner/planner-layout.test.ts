import { describe, expect, it } from "vitest";
import { plannerLayout } from "./planner-layout";

describe("the planner's layout by window width", () => {
  it.each([
    [1920, "beside", "beside"],
    [1366, "beside", "drawer"],
    [1440, "beside", "beside"],
    [1439, "beside", "drawer"],
    [1024, "beside", "drawer"],
    [800, "beside", "drawer"],
    [760, "beside", "drawer"],
    [759, "button", "drawer"],
    [480, "button", "drawer"],
  ] as const)("at %i px: the task panel %s, the assistant %s", (width, panel, assistant) => {
    expect(plannerLayout(width)).toEqual({ panel, assistant });
  });
});
