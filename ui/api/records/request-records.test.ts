import { AgentInvocation } from "./agent-records";
import { LoginRequest, RegisterRequest } from "./auth-records";
import { DailyScheduleRequest } from "./schedule-records";
import { TaskStatusChange } from "./task-records";
import { validate, ValidationError } from "./validation-error";

const taskId = "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11";

const messages = (run: () => unknown): string[] => {
  try {
    run();
  } catch (error) {
    if (error instanceof ValidationError) return error.issues.map((issue) => issue.message);
    throw error;
  }
  return [];
};

describe("requests checked before they are sent", () => {
  it.each([
    [
      "login with a bad e-mail",
      LoginRequest,
      { email: "ana", password: "x" },
      ["Invalid email format"],
    ],
    [
      "login without password",
      LoginRequest,
      { email: "ana@x.io", password: "" },
      ["Password is required"],
    ],
    [
      "login with both wrong",
      LoginRequest,
      { email: "", password: "" },
      ["Invalid email format", "Password is required"],
    ],
    [
      "sign-up without a name",
      RegisterRequest,
      { name: "", email: "ana@x.io", password: "secret" },
      ["Name is required"],
    ],
    [
      "sign-up with a short password",
      RegisterRequest,
      { name: "Ana", email: "ana@x.io", password: "12345" },
      ["Password must be at least 6 characters"],
    ],
    [
      "sign-up with a bad e-mail",
      RegisterRequest,
      { name: "Ana", email: "ana@", password: "123456" },
      ["Invalid email format"],
    ],
    [
      "day plan without tasks",
      DailyScheduleRequest,
      { taskIds: [] },
      ["At least one task ID is required"],
    ],
    ["assistant call without text", AgentInvocation, { message: "" }, ["Message is required"]],
  ])("%s fails with its messages", (_case, schema, input, expected) => {
    expect(messages(() => validate(schema, input))).toEqual(expected);
  });

  it.each([
    ["login", LoginRequest, { email: "ana@x.io", password: "x" }],
    [
      "sign-up with a six-character password",
      RegisterRequest,
      { name: "Ana", email: "ana@x.io", password: "123456", bio: null },
    ],
    [
      "day plan",
      DailyScheduleRequest,
      { taskIds: [taskId], cancelOverdueSchedules: true, startingDate: "2026-03-01T03:00:00.000Z" },
    ],
    ["status change", TaskStatusChange, { status: "InProgress" }],
  ])("%s passes", (_case, schema, input) => {
    expect(validate(schema, input)).toEqual(input);
  });

  it("lists every broken rule in the error's message", () => {
    expect(() => validate(LoginRequest, { email: "", password: "" })).toThrow(
      "Invalid email format; Password is required",
    );
  });

  it("rejects a day plan holding a placeholder id, and an unknown status", () => {
    expect(messages(() => validate(DailyScheduleRequest, { taskIds: [`temp-${taskId}`] }))).toEqual(
      ["Invalid UUID"],
    );
    expect(() => validate(TaskStatusChange, { status: "Done" })).toThrow(ValidationError);
  });
});
