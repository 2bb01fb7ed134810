import { TaskWindow } from "./task-window";

const taskData = { title: "Ler", time_remaining: 25, progress: 0, event_type: "work" };

/** Just enough of a browser window to watch the popup's life. */
function fakeWindow(path: string, popupAllowed = true) {
  const popup = { closed: false, focus: vi.fn(), close: vi.fn(), resizeTo: vi.fn() };
  popup.close.mockImplementation(() => (popup.closed = true));
  const win = {
    location: { pathname: path },
    open: vi.fn(() => (popupAllowed ? popup : null)),
    focus: vi.fn(),
    close: vi.fn(),
    resizeTo: vi.fn(),
  };
  return { win, popup, taskWindow: new TaskWindow(() => win as unknown as Window) };
}

describe("the focus window of the web build", () => {
  it("opens one popup on the focus page, reports it open until closed", () => {
    const { win, popup, taskWindow } = fakeWindow("/calendar");

    expect(taskWindow.isOpen()).toBe(false);
    taskWindow.open({ taskData });
    taskWindow.open({ taskData });
    expect(win.open).toHaveBeenCalledTimes(1);
    expect(win.open.mock.calls[0]).toEqual(expect.arrayContaining(["/task-window"]));
    expect(popup.focus).toHaveBeenCalledTimes(2);
    expect(taskWindow.isOpen()).toBe(true);

    taskWindow.resize({ width: 400, height: 120 });
    expect(popup.resizeTo).toHaveBeenCalledWith(400, 120);
    taskWindow.close();
    expect(taskWindow.isOpen()).toBe(false);
  });

  it("sizes the popup's page area, its frame added", () => {
    const { popup, taskWindow } = fakeWindow("/calendar");
    Object.assign(popup, { outerWidth: 346, innerWidth: 330, outerHeight: 262, innerHeight: 200 });
    taskWindow.open({ taskData });
    taskWindow.resize({ width: 330, height: 152 });
    expect(popup.resizeTo).toHaveBeenCalledWith(346, 214);
  });

  it("fails to open when the browser blocks the popup", () => {
    const { taskWindow } = fakeWindow("/calendar", false);
    expect(() => taskWindow.open({ taskData })).toThrow(/^Failed to show task window: /);
  });

  it("acts on its own window when called from the focus page", () => {
    const { win, taskWindow } = fakeWindow("/task-window");

    expect(taskWindow.isOpen()).toBe(true);
    taskWindow.close();
    expect(win.close).toHaveBeenCalled();
    expect(win.open).not.toHaveBeenCalled();
  });
});
