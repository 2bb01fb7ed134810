import { absoluteUrl, email, timeOfDay, timestamp, timestampOrDate, uuid } from "./rules";

const accepts = (schema: { safeParse(v: unknown): { success: boolean } }, value: unknown) =>
  schema.safeParse(value).success;

describe("the e-mail rule", () => {
  it.each([
    ["ana@velmirano.app", true],
    ["Ana.Souza@Example.COM", true],
    ["o'brien+tag@mail.example.co", true],
    ["a_b-c@x-y.io", true],
    ["a@b.cd", true],
    ["user-@x.io", true],
    ["user+@x.io", true],
    ["1@2.io", true],
    ["user@sub.domain.example.org", true],
    [".ana@x.io", false],
    ["ana.@x.io", false],
    ["ana'@x.io", false],
    ["an..a@x.io", false],
    ["ana@x", false],
    ["ana@x.c", false],
    ["ana@x.c0", false],
    ["ana@-x.io", false],
    ["ana@x..io", false],
    ["ana@.x.io", false],
    ["ana x@x.io", false],
    ["ana@x.io ", false],
    ["ana#x@x.io", false],
    ["@x.io", false],
    ["ana@", false],
    ["anaatx.io", false],
    ["ána@x.io", false],
  ])("%s → %s", (address, valid) => {
    expect(accepts(email, address)).toBe(valid);
  });

  it("carries its message", () => {
    expect(email.safeParse("nope").error?.issues[0].message).toBe("Invalid email format");
  });
});

describe("the uuid rule", () => {
  it.each([
    ["0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11", true],
    ["0B5F4A8E-1F7E-4A57-9A43-2D2F3A6F1C11", true],
    ["00000000-0000-0000-0000-000000000000", true],
    ["zb5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11", false],
    ["0b5f4a8e1f7e4a579a432d2f3a6f1c11", false],
    ["temp-0b5f4a8e-1f7e-4a57-9a43-2d2f3a6f1c11", false],
    ["temp-1767225600000", false],
  ])("%s → %s", (id, valid) => {
    expect(accepts(uuid, id)).toBe(valid);
  });
});

describe("times, timestamps and addresses", () => {
  it.each([
    [timeOfDay, "07:00", true],
    [timeOfDay, "23:59", true],
    [timeOfDay, "24:00", false],
    [timeOfDay, "7:00", false],
    [timeOfDay, "12:60", false],
    [timestamp, "2026-03-01T10:00:00.000Z", true],
    [timestamp, "2026-03-01T10:00:00-03:00", true],
    [timestamp, "01/03/2026 10:00", false],
    [timestampOrDate, new Date(0), true],
    [timestampOrDate, 0, false],
    [absoluteUrl, "https://accounts.google.com/o/oauth2/auth?x=1", true],
    [absoluteUrl, "velmirano://app/", true],
    [absoluteUrl, "/relative/path", false],
    [absoluteUrl, "not a url", false],
  ] as const)("%#: %s accepts %s → %s", (schema, value, valid) => {
    expect(accepts(schema, value)).toBe(valid);
  });
});
