import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { audioService } from "@/foundation/sound/audio-service";
import { platform } from "@/platform";
import { loadWindow } from "./load-window";

/** The whole UI as a window opens it at `path`, nobody signed in (the web build's storage). */
async function openWindowAt(path: string) {
  window.localStorage.clear();
  delete document.documentElement.dataset.window;
  window.history.replaceState(null, "", path);
  const checks = vi.spyOn(platform, "checkForUpdate");
  const Window = await loadWindow(window.location.pathname);
  const view = render(<Window />);
  await act(async () => {}); // the stored credentials are read
  return { ...view, checks };
}

// The main window's strip; the focus window's title bar is a drag region of its own.
const dragStrip = () => document.querySelector('[data-window-drag][aria-hidden="true"]');

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("App", () => {
  it("moves / to /calendar and greets a signed-out user over an empty page", async () => {
    const { checks } = await openWindowAt("/");
    expect(window.location.pathname).toBe("/calendar");
    expect(
      await screen.findByRole("heading", { name: "Bem-vindo(a) ao Velmirano" }),
    ).toBeInTheDocument();
    expect(dragStrip()).not.toBeNull();
    expect(document.documentElement.dataset.window).toBeUndefined();
    expect(checks).toHaveBeenCalledTimes(1);
  });

  it("moves /auth, where a failed renewal lands, to /calendar", async () => {
    await openWindowAt("/auth");
    expect(window.location.pathname).toBe("/calendar");
  });

  it("shows the focus window's page bare and see-through: no strip, no wizard, no update check", async () => {
    const { checks, container } = await openWindowAt("/task-window");
    expect(container.querySelector("[data-task-window]")).not.toBeNull();
    expect(document.documentElement.dataset.window).toBe("focus");
    expect(dragStrip()).toBeNull();
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(checks).not.toHaveBeenCalled();
  });

  it("lets the Google result page be read by a browser where nobody is signed in", async () => {
    await openWindowAt("/google-callback?error=token_exchange");
    expect(screen.getByText("Erro: Falha na autenticação")).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
  });

  it("primes the audio on the first key press only", async () => {
    const prime = vi.spyOn(audioService, "prime").mockImplementation(() => {});
    await openWindowAt("/calendar");
    const user = userEvent.setup();
    await user.keyboard("a");
    await user.keyboard("b");
    await user.click(document.body);
    expect(prime).toHaveBeenCalledTimes(1);
  });
});
