import { AuthResponse } from "./auth-records";
import { Category } from "./category-records";
import { ConversationMessage, SendMessageResult } from "./conversation-records";
import { Routine } from "./routine-records";
import { Schedule } from "./schedule-records";
import { User } from "./user-records";
import { validate, ValidationError } from "./validation-error";

const id = "0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11";
const at = "2026-03-01T10:00:00.000Z";
const category = { id, userId: id, name: "Trabalho", color: "blue", createdAt: at, updatedAt: at };
const schedule = {
  id: "s1",
  userId: "u1",
  taskId: null,
  title: "Reunião",
  type: "work",
  startDate: at,
  endDate: at,
  createdAt: at,
  updatedAt: at,
};
const user = { id, name: "Ana", email: "ana@x.io", createdAt: at, updatedAt: at };
const message = (metadata: unknown) => ({
  id: "m1",
  conversationId: "c1",
  role: "assistant",
  content: "Pronto",
  createdAt: at,
  ...(metadata === undefined ? {} : { metadata }),
});

describe("validated replies", () => {
  it.each([
    ["a category without isDefault", Category, category, { isDefault: false }],
    ["a schedule without isCanceled", Schedule, schedule, { isCanceled: false }],
    ["a category with a null colour", Category, { ...category, color: null }, { color: null }],
    [
      "a user never onboarded",
      User,
      { ...user, onboardingCompletedAt: null },
      { onboardingCompletedAt: null },
    ],
    ["a user without onboarding field", User, user, { name: "Ana" }],
    [
      "a routine with a date value",
      Routine,
      {
        id,
        userId: id,
        name: "Almoço",
        startTime: "12:00",
        endTime: "13:00",
        kind: "blocked",
        createdAt: new Date(0),
        updatedAt: at,
      },
      { kind: "blocked" },
    ],
    ["a message with null metadata", ConversationMessage, message(null), { metadata: null }],
    ["a message without metadata", ConversationMessage, message(undefined), { role: "assistant" }],
  ])("accept %s", (_case, schema, reply, expected) => {
    expect(validate(schema, reply)).toMatchObject(expected);
  });

  it("drop fields they do not declare, nested ones included", () => {
    const reply = {
      ...schedule,
      extra: 1,
      category: { id: "c1", name: "Trabalho", color: null, userId: "u1" },
    };
    expect(validate(Schedule, reply)).toEqual({
      ...schedule,
      isCanceled: false,
      category: { id: "c1", name: "Trabalho", color: null },
    });
  });

  it.each([
    ["a category whose userId is not a uuid", Category, { ...category, userId: "u1" }],
    [
      "a sign-in whose user id is not a uuid",
      AuthResponse,
      { access_token: "a", refresh_token: "r", user: { id: "42", name: "Ana", email: "ana@x.io" } },
    ],
    [
      "a message with four suggested replies",
      ConversationMessage,
      message({ suggestedReplies: ["a", "b", "c", "d"] }),
    ],
    ["a message from a third role", ConversationMessage, { ...message(null), role: "system" }],
    [
      "a routine of an unknown kind",
      Routine,
      { id, userId: id, name: "x", kind: "free", createdAt: at, updatedAt: at },
    ],
    ["a profile with a day window at 7h", User, { ...user, startTime: "7:00" }],
  ])("reject %s", (_case, schema, reply) => {
    expect(() => validate(schema, reply)).toThrow(ValidationError);
  });

  it("reject a whole answer when one message breaks its rules", () => {
    const reply = {
      userMessage: { ...message(null), role: "user" },
      assistantMessage: message({ suggestedReplies: ["a", "b", "c", "d"] }),
    };
    expect(() => validate(SendMessageResult, reply)).toThrow(ValidationError);
    expect(
      validate(SendMessageResult, {
        ...reply,
        assistantMessage: message({ suggestedReplies: ["a", "b", "c"] }),
      }).assistantMessage.metadata?.suggestedReplies,
    ).toHaveLength(3);
  });
});
