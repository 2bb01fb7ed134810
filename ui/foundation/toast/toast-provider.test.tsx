import { act, render, renderHook, screen } from "@testing-library/react";
import { NOTICE_LIFETIME_MS, ToastProvider } from "./toast-provider";
import { useToast } from "./use-toast";

function Trigger({ message }: { message: string }) {
  const { showError } = useToast();
  return (
    <button type="button" onClick={() => showError(message)}>
      {message}
    </button>
  );
}

function renderNotices(messages: string[]) {
  render(
    <ToastProvider>
      {messages.map((message) => (
        <Trigger key={message} message={message} />
      ))}
    </ToastProvider>,
  );
  return (message: string) => act(() => screen.getByRole("button", { name: message }).click());
}

const notices = () => screen.queryAllByRole("alert").map((alert) => alert.textContent);

afterEach(() => vi.useRealTimers());

describe("error notices", () => {
  it("keeps at most three: a fourth drops the oldest", () => {
    const show = renderNotices(["um", "dois", "três", "quatro"]);
    show("um");
    show("dois");
    show("três");
    expect(notices()).toEqual(["um", "dois", "três"]);
    show("quatro");
    expect(notices()).toEqual(["dois", "três", "quatro"]);
  });

  it("removes each notice 4 s after it came, or at once when clicked", () => {
    vi.useFakeTimers();
    const show = renderNotices(["Não foi possível agendar a tarefa.", "outra"]);
    show("Não foi possível agendar a tarefa.");
    act(() => vi.advanceTimersByTime(1000));
    show("outra");
    act(() => vi.advanceTimersByTime(NOTICE_LIFETIME_MS - 1000));
    expect(notices()).toEqual(["outra"]);

    act(() => screen.getByRole("alert").click());
    expect(notices()).toEqual([]);
  });

  it("fails outside its provider with a precise message", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useToast())).toThrow(
      "useToast must be used within a ToastProvider",
    );
  });
});
