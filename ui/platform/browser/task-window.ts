import type { CommandArgs } from "../types";
import { isInt32, isText, requireNumber, requireRecord } from "./command-args";
import { describeError } from "./describe-error";

export const TASK_WINDOW_PATH = "/task-window";
const POPUP_NAME = "velmirano-task-window";
const POPUP_FEATURES = "popup,width=330,height=200";

/**
 * The focus window of the web build: a popup on the focus page. Called from the popup itself,
 * the commands act on that window.
 */
export class TaskWindow {
  private popup: Window | null = null;

  constructor(private readonly win: () => Window) {}

  private isFocusWindow(): boolean {
    return this.win().location.pathname.startsWith(TASK_WINDOW_PATH);
  }

  private target(): Window | null {
    if (this.isFocusWindow()) return this.win();
    return this.popup && !this.popup.closed ? this.popup : null;
  }

  open(args: CommandArgs): null {
    requireRecord("open_task_window", args, "taskData", {
      title: isText,
      time_remaining: isInt32,
      progress: isInt32,
      event_type: isText,
    });
    let target = this.target();
    if (!target) {
      target = this.win().open(TASK_WINDOW_PATH, POPUP_NAME, POPUP_FEATURES);
      if (!target) throw "Failed to show task window: the browser blocked the popup";
      this.popup = target;
    }
    try {
      target.focus();
    } catch (error) {
      throw `Failed to focus task window: ${describeError(error)}`;
    }
    return null;
  }

  close(): null {
    const target = this.target();
    try {
      target?.close();
    } catch (error) {
      throw `Failed to hide task window: ${describeError(error)}`;
    }
    this.popup = null;
    return null;
  }

  resize(args: CommandArgs): null {
    const width = requireNumber("resize_task_window", args, "width");
    const height = requireNumber("resize_task_window", args, "height");
    try {
      const target = this.target();
      // The command sizes the page's area, as the desktop host does; a browser sizes the whole
      // window, its title bar and borders included.
      const frame = (outer: number, inner: number) => (outer > inner ? outer - inner : 0);
      target?.resizeTo(
        width + frame(target.outerWidth, target.innerWidth),
        height + frame(target.outerHeight, target.innerHeight),
      );
    } catch (error) {
      throw `Failed to resize task window: ${describeError(error)}`;
    }
    return null;
  }

  isOpen(): boolean {
    return this.target() !== null;
  }
}
