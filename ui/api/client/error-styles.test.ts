import { ApiError } from "./api-error";
import { messageForPeople, ServiceFailure, wrapFailure } from "./error-styles";
import { StaleRecordError } from "./stale-record-error";

const request = { method: "POST" as const, path: "/tasks" };
const FALLBACK = "Erro ao salvar";

describe("what a screen shows of a failure", () => {
  beforeEach(() => vi.spyOn(console, "error").mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it.each<[string, unknown, string]>([
    ["a service's log sentence", new ServiceFailure("Failed to send message"), FALLBACK],
    [
      "the backend's message",
      new ApiError("http", request, { status: 400, body: { message: "Título obrigatório" } }),
      "Título obrigatório",
    ],
    ["a bare HTTP status", new ApiError("http", request, { status: 400 }), FALLBACK],
    ["a timeout", new ApiError("timeout", request, { message: "timeout of 10000ms" }), FALLBACK],
    ["the browser's network failure", new TypeError("Failed to fetch"), FALLBACK],
    [
      "a notice of the app's own",
      new StaleRecordError("Alterada em outro aparelho"),
      "Alterada em outro aparelho",
    ],
    ["an error without text", new Error(""), FALLBACK],
    ["something not an error", "boom", FALLBACK],
  ])("shows its own words instead of %s, or the text meant for people", (_, failure, shown) => {
    expect(messageForPeople(failure, FALLBACK)).toBe(shown);
  });

  it("keeps a wrapped failure's sentence for the caller while hiding it from people", async () => {
    const failure = await wrapFailure("Error sending message:", "Failed to send message", () =>
      Promise.reject(new TypeError("Failed to fetch")),
    ).catch((error: unknown) => error);
    expect(failure).toEqual(new Error("Failed to send message"));
    expect(messageForPeople(failure, FALLBACK)).toBe(FALLBACK);
  });
});
