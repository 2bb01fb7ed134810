// The app in a Wayland session, under a real compositor run headless (Mutter, with or without its
// XWayland): on its own it goes through XWayland, where its focus window is kept above the others;
// a GDK_BACKEND the person set is left as it is; without XWayland it runs natively and the focus
// window says that it cannot stay on top. The app is the build's velmirano-e2e-session program,
// whose backend is a loopback port this test serves.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { chmod, mkdtemp, open, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { after, before, describe, it } from "node:test";
import { startVelmiranoServer } from "../support/programs.mjs";
import { alive, processesOf, waitForAppGone } from "./processes.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";

const programs = join(process.env.VELMIRANO_BUILD_DIR ?? "", "tests/e2e-desktop");
const APP = join(programs, "velmirano-e2e-session");
const NOTICE = "Nesta sessão, esta janela não consegue ficar acima das outras.";
const TASK = { title: "Escrever", time_remaining: 25, progress: 0, event_type: "work" };

const SESSION_COMMAND =
  'printf "display=%s\\nauthority=%s\\n" "$DISPLAY" "$XAUTHORITY" >"$1.part" && mv "$1.part" "$1" && exec cat "$2"';

/**
 * GNOME's compositor, Mutter, run headless on a virtual monitor in a runtime folder of its own, with
 * its XWayland unless `xwayland` is false. (Weston 10's XWayland window manager leaves the above
 * state out of an X window's _NET_WM_STATE, so under Weston the test could not tell whether
 * keep-above holds.)
 */
async function startMutter(xwayland) {
  const runtime = await mkdtemp(join(tmpdir(), "velmirano-e2e-wayland-"));
  await chmod(runtime, 0o700);
  const ready = join(runtime, "session");
  const hold = join(runtime, "hold");
  await promisify(execFile)("mkfifo", [hold]);
  // Mutter starts the command once its displays are up, with their names in its environment, and
  // ends with it. The command writes the X display's name and key down, then waits on a pipe that
  // the test closes to end the session.
  // The suite's own X display must not leak into the session: without XWayland the session has
  // no X display at all, and the command would report the suite's.
  const { DISPLAY: _display, XAUTHORITY: _authority, ...outside } = process.env;
  const child = spawn(
    "mutter",
    [
      ...["--headless", "--wayland", "--virtual-monitor", "1280x800"],
      ...["--wayland-display", "wayland-velmirano"],
      ...(xwayland ? [] : ["--no-x11"]),
      ...["--", "sh", "-c", SESSION_COMMAND, "sh", ready, hold],
    ],
    { stdio: ["ignore", "ignore", "pipe"], env: { ...outside, XDG_RUNTIME_DIR: runtime } },
  );
  let output = "";
  child.stderr.on("data", (chunk) => (output += chunk));
  const ended = new Promise((resolve) => child.once("exit", resolve));
  const said = await waitFor(
    () => {
      if (child.exitCode !== null) throw new Error(`mutter ended:\n${output}`);
      return readFile(ready, "utf8").catch(() => null);
    },
    { what: "Mutter's session" },
  );
  const display = /^display=(.*)$/m.exec(said)[1];
  const authority = /^authority=(.*)$/m.exec(said)[1];
  if (xwayland) assert.ok(display, `Mutter started no XWayland:\n${output}`);
  return {
    // What a desktop session gives the programs started in it.
    session: {
      XDG_RUNTIME_DIR: runtime,
      WAYLAND_DISPLAY: "wayland-velmirano",
      XDG_SESSION_TYPE: "wayland",
      ...(display ? { DISPLAY: display, XAUTHORITY: authority } : {}),
    },
    async stop() {
      // Opened and closed, the pipe ends the command, and with it Mutter.
      await (await open(hold, "w")).close();
      await ended;
      await rm(runtime, { recursive: true, force: true });
    },
  };
}

async function onDisplay(session, program, ...args) {
  const { stdout } = await promisify(execFile)(program, args, {
    env: { ...process.env, ...session },
  });
  return stdout.trim();
}

/** The X windows on the `session`'s X display titled exactly `name`, mapped or not. */
async function xWindowsNamed(session, name) {
  const found = await onDisplay(session, "xdotool", "search", "--name", `^${name}$`).catch(
    (error) => (error.code === 1 ? "" : Promise.reject(error)),
  );
  return found ? found.split("\n") : [];
}

const cases = [
  {
    name: "on its own, it runs on XWayland and keeps the focus window above the others",
    xwayland: true,
    env: {},
    onXWayland: true,
    notice: false,
  },
  {
    name: "with GDK_BACKEND set by the person, it is left as they set it",
    xwayland: true,
    env: { GDK_BACKEND: "wayland" },
    onXWayland: false,
    notice: true,
  },
  {
    name: "without XWayland, it runs natively and says the window cannot stay on top",
    xwayland: false,
    env: {},
    onXWayland: false,
    notice: true,
  },
];

describe("the app in a Wayland session", () => {
  let server;

  before(async () => {
    const settings = JSON.parse(await readFile(join(programs, "e2e-settings.json"), "utf8"));
    server = await startVelmiranoServer(process.env.VELMIRANO_SERVER_BIN, [], {
      port: Number(new URL(settings.api).port),
    });
  });
  after(() => server?.stop());

  for (const c of cases) {
    it(c.name, async () => {
      const compositor = await startMutter(c.xwayland);
      const home = await mkdtemp(join(tmpdir(), "velmirano-e2e-wayland-home-"));
      let driver;
      let session;
      try {
        // The session's variables replace the suite's X display.
        const env = { ...process.env, ...c.env, HOME: home, XDG_DATA_HOME: join(home, "data") };
        delete env.DISPLAY;
        driver = await Driver.start({ env: { ...env, ...compositor.session } });
        session = await Session.create(driver, APP, ["--automation"]);
        const windows = await session.windowsByRole();
        const [app] = processesOf(APP);
        assert.ok(app, "the app runs");

        await session.switchTo(windows.main);
        assert.deepEqual(await session.invoke("open_task_window", { taskData: TASK }), {
          ok: true,
          value: null,
        });
        assert.deepEqual(await session.invoke("task_window_stays_on_top"), {
          ok: true,
          value: !c.notice,
        });

        if (c.onXWayland) {
          const x = compositor.session;
          const [focus] = await waitFor(
            async () => {
              const ids = await xWindowsNamed(x, "Tarefa Ativa");
              return ids.length > 0 && ids;
            },
            { what: "the focus window on XWayland" },
          );
          const state = await waitFor(
            async () => {
              const text = await onDisplay(x, "xprop", "-id", focus, "_NET_WM_STATE");
              return text.includes("_NET_WM_STATE_ABOVE") && text;
            },
            { what: "the focus window's _NET_WM_STATE to hold _NET_WM_STATE_ABOVE" },
          );
          assert.match(state, /_NET_WM_STATE_ABOVE/);
          assert.equal((await xWindowsNamed(x, "Velmirano")).length > 0, true);
        } else if (compositor.session.DISPLAY) {
          // Both windows have loaded their pages: a window on XWayland would be there by now.
          assert.deepEqual(await xWindowsNamed(compositor.session, "Tarefa Ativa"), []);
          assert.deepEqual(await xWindowsNamed(compositor.session, "Velmirano"), []);
        }

        if (c.notice) {
          await session.switchTo(windows.focus);
          await waitFor(
            () => session.execute("return document.body.innerText.includes(arguments[0]);", NOTICE),
            { what: "the notice in the focus window" },
          );
        }

        await session.delete();
        session = undefined;
        // Without an X display to press Ctrl+Q on, the app is asked to end as the system would.
        if (alive(app.pid)) process.kill(app.pid, "SIGTERM");
        await waitForAppGone(app.pid);
      } finally {
        await session?.delete().catch(() => {});
        await driver?.stop();
        await compositor.stop();
        await rm(home, { recursive: true, force: true, maxRetries: 10 });
      }
    });
  }
});
