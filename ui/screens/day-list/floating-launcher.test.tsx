import { fireEvent, render, screen } from "@testing-library/react";
import { FloatingLauncher, LAUNCH_EVENT } from "./floating-launcher";
import { LAUNCHER_POSITION_KEY } from "./launcher-position";

const launcher = () => screen.getByRole("button", { name: "Falar com a Nivo" });

/** A press at (x, y), a move to (x + dx, y + dy) and a release there. */
function pressAndMove(dx: number, dy: number, x = 100, y = 100) {
  const pointer = { pointerId: 1, button: 0 };
  fireEvent.pointerDown(launcher(), { ...pointer, clientX: x, clientY: y });
  fireEvent.pointerMove(launcher(), { ...pointer, clientX: x + dx, clientY: y + dy });
  fireEvent.pointerUp(launcher(), { ...pointer, clientX: x + dx, clientY: y + dy });
}

const launched = vi.fn();

function renderLauncher() {
  const onLaunch = vi.fn();
  render(<FloatingLauncher centered={false} onLaunch={onLaunch} />);
  return { onLaunch, launched };
}

beforeEach(() => {
  localStorage.clear();
  launched.mockClear();
  window.addEventListener(LAUNCH_EVENT, launched);
  Object.assign(window, { innerWidth: 800, innerHeight: 600 });
});

afterEach(() => window.removeEventListener(LAUNCH_EVENT, launched));

describe("the floating launcher", () => {
  it("is the orb with its hover text, in the corner until moved", () => {
    renderLauncher();
    expect(launcher()).toHaveAttribute("id", "nivo-floating-launcher");
    expect(launcher()).toHaveAttribute(
      "title",
      "Falar com a Nivo (arraste para mover, clique duplo para redefinir)",
    );
    expect(launcher()).toHaveStyle({ position: "absolute", bottom: "40px" });
  });

  it("takes a press that moved 4 px as a click: it opens the assistant and announces it", () => {
    const { onLaunch, launched } = renderLauncher();
    pressAndMove(3, 1);
    expect(onLaunch).toHaveBeenCalledTimes(1);
    expect(launched).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(LAUNCHER_POSITION_KEY)).toBeNull();
  });

  it("follows a drag of 5 px or more and keeps where it was let go, inside the window", () => {
    const { onLaunch } = renderLauncher();
    pressAndMove(900, 60);
    expect(onLaunch).not.toHaveBeenCalled();
    expect(JSON.parse(localStorage.getItem(LAUNCHER_POSITION_KEY)!)).toEqual({ x: 728, y: 60 });
    expect(launcher()).toHaveStyle({ position: "fixed", left: "728px", top: "60px" });
  });

  it("goes back to its default place on a double click", () => {
    localStorage.setItem(LAUNCHER_POSITION_KEY, JSON.stringify({ x: 20, y: 30 }));
    renderLauncher();
    expect(launcher()).toHaveStyle({ position: "fixed", left: "20px", top: "30px" });
    fireEvent.doubleClick(launcher());
    expect(localStorage.getItem(LAUNCHER_POSITION_KEY)).toBeNull();
    expect(launcher()).toHaveStyle({ position: "absolute" });
  });

  it("ignores a stored position whose x is a text, and pulls one outside a smaller window back in", () => {
    localStorage.setItem(LAUNCHER_POSITION_KEY, JSON.stringify({ x: "20", y: 30 }));
    const { unmount } = render(<FloatingLauncher centered onLaunch={() => {}} />);
    expect(launcher()).toHaveStyle({ position: "absolute" });
    unmount();

    localStorage.setItem(LAUNCHER_POSITION_KEY, JSON.stringify({ x: 1500, y: 900 }));
    render(<FloatingLauncher centered onLaunch={() => {}} />);
    expect(launcher()).toHaveStyle({ left: "728px", top: "528px" });
    expect(localStorage.getItem(LAUNCHER_POSITION_KEY)).toBe(JSON.stringify({ x: 1500, y: 900 }));
  });
});
