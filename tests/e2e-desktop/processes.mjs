// The processes behind the app as the system sees them: which run and whose child each is, the
// loopback port its server holds, and the app's id on the session bus.
import { execFile } from "node:child_process";
import { readdirSync, readFileSync, readlinkSync } from "node:fs";
import net from "node:net";
import { promisify } from "node:util";
import { waitFor } from "./webdriver.mjs";

const APP_ID = "com.zandrel.dev";

function stat(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, "utf8");
  // The fields after the command name, which may itself hold spaces and brackets.
  const [state, ppid] = text.slice(text.lastIndexOf(")") + 2).split(" ");
  return { state, ppid: Number(ppid) };
}

/** Whether `pid` runs; a zombie nobody has reaped yet has ended. */
export function alive(pid) {
  try {
    return stat(pid).state !== "Z";
  } catch {
    return false;
  }
}

/** The running processes of the program file `program`: pid, parent pid and arguments. */
export function processesOf(program) {
  const found = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (readlinkSync(`/proc/${name}/exe`) !== program) continue;
      const args = readFileSync(`/proc/${name}/cmdline`, "utf8").split("\0").slice(1, -1);
      const { state, ppid } = stat(name);
      if (state !== "Z") found.push({ pid: Number(name), ppid, args });
    } catch {
      // ended while we looked
    }
  }
  return found;
}

/** Whether nothing listens on the loopback `port`. */
export function portFree(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: "127.0.0.1", port });
    socket.once("connect", () => {
      socket.destroy();
      resolve(false);
    });
    socket.once("error", (error) => resolve(error.code === "ECONNREFUSED"));
  });
}

/** Whether a running app holds the app's id on the session bus. */
export async function appIdHeld() {
  const { stdout } = await promisify(execFile)("gdbus", [
    ...["call", "--session", "--dest", "org.freedesktop.DBus"],
    ...["--object-path", "/org/freedesktop/DBus"],
    ...["--method", "org.freedesktop.DBus.NameHasOwner", APP_ID],
  ]);
  return stdout.includes("true");
}

/**
 * Waits until the app `pid` has ended and left nothing behind that the next app would meet: a
 * server on `port` or the app's id on the session bus.
 */
export async function waitForAppGone(pid, port) {
  await waitFor(() => !alive(pid), { what: `the app (${pid}) to end` });
  if (port) await waitFor(() => portFree(port), { what: `port ${port} to be free` });
  await waitFor(async () => !(await appIdHeld()), { what: "the app's id to leave the bus" });
}
