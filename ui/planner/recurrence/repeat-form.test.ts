import { formFrom, formProblem, ruleOf } from "./repeat-form";

// A Wednesday, the third of its month; local time.
const wednesday = new Date(2027, 0, 20, 9, 0);

describe("the custom editor's fields", () => {
  it.each([
    "FREQ=DAILY",
    "FREQ=DAILY;INTERVAL=15",
    "FREQ=WEEKLY;BYDAY=MO,WE",
    "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270630",
    "FREQ=MONTHLY;BYMONTHDAY=10",
    "FREQ=MONTHLY;BYMONTHDAY=-1",
    "FREQ=MONTHLY;BYDAY=-1FR",
    "FREQ=MONTHLY;BYDAY=3TU;COUNT=6",
    "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
  ])("give %s back unchanged", (rule) => {
    expect(ruleOf(formFrom(rule, wednesday, null))).toBe(rule);
  });

  it("read BYSETPOS as the weekday of that position", () => {
    expect(ruleOf(formFrom("FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1", wednesday, null))).toBe(
      "FREQ=MONTHLY;BYDAY=-1FR",
    );
  });

  it("start a new repetition from the task's day", () => {
    const form = formFrom(null, wednesday, "09:00");
    expect(form).toMatchObject({ freq: "WEEKLY", weekdays: ["WE"], monthDay: 20, time: "09:00" });
    expect(ruleOf({ ...form, freq: "MONTHLY", monthly: "weekday" })).toBe("FREQ=MONTHLY;BYDAY=3WE");
    expect(ruleOf({ ...form, freq: "YEARLY" })).toBe("FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=20");
  });

  it("call the last week of a month's weekday the last", () => {
    const lastFriday = new Date(2027, 0, 29);
    expect(formFrom(null, lastFriday, null).ordinal).toBe(-1);
  });

  it("refuse a week without days and an end without a date", () => {
    const form = formFrom(null, wednesday, null);
    expect(formProblem({ ...form, weekdays: [] })).toBe("Escolha ao menos um dia.");
    expect(formProblem({ ...form, end: "until", until: "" })).toBe("Escolha a data do fim.");
    expect(formProblem(form)).toBeNull();
  });
});
