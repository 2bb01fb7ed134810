// The display as a user works it: real key presses through the X server, and the process behind
// a window.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { waitFor } from "./webdriver.mjs";

export async function xdotool(...args) {
  const { stdout } = await promisify(execFile)("xdotool", args);
  return stdout.trim();
}

/** The first visible window titled exactly `name`, once there is one. */
export async function windowNamed(name) {
  const found = await waitFor(() => xdotool("search", "--onlyvisible", "--name", `^${name}$`), {
    what: `the window "${name}" on the display`,
  });
  return found.split("\n")[0];
}

/** Presses `keys` (e.g. "ctrl+q") in the window titled `name`. */
export async function pressIn(name, keys) {
  const id = await windowNamed(name);
  await xdotool("windowfocus", "--sync", id);
  await xdotool("key", keys);
}

export function running(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}
