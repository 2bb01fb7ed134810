import { taskSchedule } from "@/planner/store/test-records";
import { DURATION_CHOICES, durationLabel, formatDuration, isCurrentChoice } from "./duration";

describe("formatDuration", () => {
  it.each([
    [5, "5 min"],
    [45, "45 min"],
    [59, "59 min"],
    [60, "1h"],
    [90, "1h 30m"],
    [120, "2h"],
    [125, "2h 5m"],
  ])("%i minutes read %j", (minutes, label) => {
    expect(formatDuration(minutes)).toBe(label);
  });

  it("labels the menu 5 min, 15 min, 30 min, 45 min, 1h and 1h 30m", () => {
    expect(DURATION_CHOICES.map((choice) => choice.label)).toEqual([
      "5 min",
      "15 min",
      "30 min",
      "45 min",
      "1h",
      "1h 30m",
    ]);
  });
});

describe("a row's duration label", () => {
  const twoHours = taskSchedule("2026-03-10T12:00:00.000Z", "2026-03-10T14:00:00.000Z");
  it.each([
    [
      "a quick task, whatever its estimate",
      { type: "quick", estimate: 30, schedule: null },
      "5 min",
    ],
    [
      "a standard task's estimate, without a space",
      { type: "standard", estimate: 90, schedule: null },
      "90min",
    ],
    [
      "a standard task without an estimate",
      { type: "standard", estimate: null, schedule: null },
      "0min",
    ],
    [
      "a scheduled task's slot, not its estimate",
      { type: "standard", estimate: 30, schedule: twoHours },
      "120min",
    ],
  ] as const)("%s", (_name, task, label) => {
    expect(durationLabel(task)).toBe(label);
  });
});

describe("the highlighted duration", () => {
  const highlighted = (type: "quick" | "standard", minutes: number) =>
    DURATION_CHOICES.filter((choice) => isCurrentChoice(choice, type, minutes)).map((c) => c.label);
  it.each([
    ["quick", 30, ["5 min"]],
    ["standard", 90, ["1h 30m"]],
    ["standard", 5, []],
    ["standard", 50, []],
  ] as const)("%s of %i minutes: %j", (type, minutes, labels) => {
    expect(highlighted(type, minutes)).toEqual(labels);
  });
});
