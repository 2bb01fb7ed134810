// The app in a Wayland session, under a real compositor run headless (Weston, with or without its
// XWayland): on its own it goes through XWayland, where its focus window is kept above the others;
// a GDK_BACKEND the person set is left as it is; without XWayland it runs natively and the focus
// window says that it cannot stay on top. The app is the build's velmirano-e2e-session program,
// whose backend is a loopback port this test serves.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { chmod, mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { after, before, describe, it } from "node:test";
import { startProgram, startVelmiranoServer } from "../support/programs.mjs";
import { alive, processesOf, waitForAppGone } from "./processes.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";

const programs = join(process.env.VELMIRANO_BUILD_DIR ?? "", "tests/e2e-desktop");
const APP = join(programs, "velmirano-e2e-session");
const NOTICE = "Nesta sessão, esta janela não consegue ficar acima das outras.";
const TASK = { title: "Escrever", time_remaining: 25, progress: 0, event_type: "work" };

/** Weston on the headless backend in a runtime folder of its own, with XWayland when asked. */
async function startWeston(xwayland) {
  const runtime = await mkdtemp(join(tmpdir(), "velmirano-e2e-wayland-"));
  await chmod(runtime, 0o700);
  // XWayland's sockets go where every X server's do; Weston expects the folder to be there.
  await mkdir("/tmp/.X11-unix", { recursive: true });
  const started = await startProgram(
    "weston",
    [
      "--backend=headless-backend.so",
      "--socket=wayland-velmirano",
      "--idle-time=0",
      ...(xwayland ? ["--xwayland"] : []),
    ],
    /launching '\S*weston-desktop-shell'/,
    { ...process.env, XDG_RUNTIME_DIR: runtime },
  );
  const display = /xserver listening on display (:\d+)/.exec(started.output)?.[1];
  if (xwayland) assert.ok(display, `Weston started no XWayland:\n${started.output}`);
  return {
    // What a desktop session gives the programs started in it.
    session: {
      XDG_RUNTIME_DIR: runtime,
      WAYLAND_DISPLAY: "wayland-velmirano",
      XDG_SESSION_TYPE: "wayland",
      ...(display ? { DISPLAY: display } : {}),
    },
    async stop() {
      started.child.kill("SIGTERM");
      await started.ended;
      await rm(runtime, { recursive: true, force: true });
    },
  };
}

async function onDisplay(display, program, ...args) {
  const { stdout } = await promisify(execFile)(program, args, {
    env: { ...process.env, DISPLAY: display },
  });
  return stdout.trim();
}

/** The X windows on `display` titled exactly `name`, mapped or not. */
async function xWindowsNamed(display, name) {
  const found = await onDisplay(display, "xdotool", "search", "--name", `^${name}$`).catch(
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
      const weston = await startWeston(c.xwayland);
      const home = await mkdtemp(join(tmpdir(), "velmirano-e2e-wayland-home-"));
      let driver;
      let session;
      try {
        // The session's variables replace the suite's X display.
        const env = { ...process.env, ...c.env, HOME: home, XDG_DATA_HOME: join(home, "data") };
        delete env.DISPLAY;
        driver = await Driver.start({ env: { ...env, ...weston.session } });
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
          const display = weston.session.DISPLAY;
          const [focus] = await waitFor(async () => {
            const ids = await xWindowsNamed(display, "Tarefa Ativa");
            return ids.length > 0 && ids;
          }, { what: "the focus window on XWayland" });
          const state = await waitFor(
            async () => {
              const text = await onDisplay(display, "xprop", "-id", focus, "_NET_WM_STATE");
              return text.includes("_NET_WM_STATE_ABOVE") && text;
            },
            { what: "the focus window's _NET_WM_STATE to hold _NET_WM_STATE_ABOVE" },
          );
          assert.match(state, /_NET_WM_STATE_ABOVE/);
          assert.equal((await xWindowsNamed(display, "Velmirano")).length > 0, true);
        } else if (weston.session.DISPLAY) {
          // Both windows have loaded their pages: a window on XWayland would be there by now.
          assert.deepEqual(await xWindowsNamed(weston.session.DISPLAY, "Tarefa Ativa"), []);
          assert.deepEqual(await xWindowsNamed(weston.session.DISPLAY, "Velmirano"), []);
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
        await weston.stop();
        await rm(home, { recursive: true, force: true, maxRetries: 10 });
      }
    });
  }
});
