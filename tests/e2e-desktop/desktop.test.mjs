// The desktop app as a user gets it: both windows of one real process under Xvfb, driven through
// WebKitWebDriver. VELMIRANO_APP names the executable, one built for the backend port
// e2e-settings.json calls "local" (in VELMIRANO_BUILD_DIR), where it starts its own server.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { waitForAppGone } from "./processes.mjs";
import { Driver, Session, waitFor } from "./webdriver.mjs";
import { pressIn, running, windowNamed, xdotool } from "./x11.mjs";

const app = process.env.VELMIRANO_APP;
const settingsFile = path.join(
  process.env.VELMIRANO_BUILD_DIR ?? "",
  "tests/e2e-desktop/e2e-settings.json",
);
const serverPort = Number(new URL(JSON.parse(readFileSync(settingsFile, "utf8")).local).port);
const PAGE_BACKGROUND = "rgb(17, 24, 39)"; // #111827: the UI's own stylesheet has loaded

function gpuPresent() {
  return existsSync("/dev/dri") && readdirSync("/dev/dri").some((n) => n.startsWith("renderD"));
}

let driver;
let session;
const windows = { main: null, focus: null };

async function inWindow(which, fn) {
  await session.switchTo(windows[which]);
  return fn();
}

// What a page reports about itself: where it is, whether it is on screen, whether the UI drew.
function pageState(which) {
  return inWindow(which, () =>
    session.execute(`return {
      url: location.href,
      visibility: document.visibilityState,
      rendered: (document.getElementById("root")?.childElementCount ?? 0) > 0,
      background: getComputedStyle(document.body).backgroundColor,
      styled: Array.from(document.styleSheets).some((sheet) => sheet.cssRules.length > 0),
      bridge: typeof window.__VELMIRANO__?.invoke === "function",
    };`),
  );
}

async function taskWindowOpen() {
  const answer = await inWindow("main", () => session.invoke("is_task_window_open"));
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

before(async () => {
  assert.ok(app, "VELMIRANO_APP must name the desktop executable");
  driver = await Driver.start();
});

after(async () => {
  await driver?.stop();
});

describe("one running app", () => {
  let pid;

  before(async () => {
    session = await Session.create(driver, app, ["--automation"]);
    Object.assign(windows, await session.windowsByRole());
    pid = Number(await xdotool("getwindowpid", await windowNamed("Velmirano")));
  });

  after(async () => {
    await session?.delete().catch(() => {});
    // The next app must find the port and the app's id free.
    if (pid) await waitForAppGone(pid, serverPort);
  });

  describe("start-up", () => {
    it("shows the UI in the main window and keeps the focus window hidden", async () => {
      const main = await waitFor(
        async () => {
          const s = await pageState("main");
          return s.rendered && s.background === PAGE_BACKGROUND && s;
        },
        { what: "the main window to render the UI" },
      );
      assert.equal(new URL(main.url).protocol, "velmirano:");
      assert.equal(main.visibility, "visible");
      assert.equal(main.bridge, true);

      const focus = await pageState("focus");
      assert.equal(focus.visibility, "hidden");
      assert.equal(await taskWindowOpen(), false);
    });

    it(
      "keeps the GL emulation out of the app's own process on a machine without a GPU",
      { skip: gpuPresent() && "this machine has a GPU render node" },
      () => {
        // The pages reach the windows as shared-memory images here; a GL driver mapped into the
        // app would be about 25 MiB held for nothing.
        const maps = readFileSync(`/proc/${pid}/maps`, "utf8");
        assert.deepEqual(
          [...new Set(maps.match(/\S*(libLLVM|_dri\.so)\S*/g) ?? [])],
          [],
        );
      },
    );

    it('renders "/task-window" in the focus window', async () => {
      // The focus window's page draws its own card on a see-through window, so only the app's
      // markup and stylesheet tell that it rendered.
      const focus = await waitFor(
        async () => {
          const s = await pageState("focus");
          return s.rendered && s.styled && s;
        },
        { what: "the focus window to render the UI" },
      );
      assert.equal(focus.url, "velmirano://app/task-window");
      assert.equal(focus.bridge, true);
    });
  });

  describe("commands", () => {
    it("answers a command invoked from the page", async () => {
      for (const which of ["main", "focus"]) {
        const answer = await inWindow(which, () => session.invoke("is_task_window_open"));
        assert.deepEqual(answer, { ok: true, value: false }, which);
      }
      const resized = await inWindow("main", () =>
        session.invoke("resize_task_window", { width: 360, height: 220 }),
      );
      assert.deepEqual(resized, { ok: true, value: null });
    });

    it("answers a bad call with the exact error and leaves the focus window alone", async () => {
      const task = {
        title: "Escrever",
        time_remaining: 12.5,
        progress: 0,
        event_type: "work",
      };
      const cases = [
        { cmd: "nope", args: {}, error: "Command nope not found" },
        {
          cmd: "Is_task_window_open",
          args: {},
          error: "Command Is_task_window_open not found",
        },
        {
          cmd: "resize_task_window",
          args: { height: 100 },
          error: "command resize_task_window missing required key width",
        },
        {
          cmd: "open_task_window",
          args: { taskData: task },
          prefix: "invalid args `taskData` for command `open_task_window`: ",
        },
        {
          cmd: "shell.window.show",
          args: { label: "task-window" },
          error: "shell operation shell.window.show is not permitted",
        },
        {
          cmd: "shell.process.exit",
          args: {},
          error: "shell operation shell.process.exit is not permitted",
        },
      ];
      for (const c of cases) {
        const answer = await inWindow("main", () => session.invoke(c.cmd, c.args));
        assert.equal(answer.ok, false, c.cmd);
        assert.equal(typeof answer.error, "string", c.cmd);
        if (c.error) assert.equal(answer.error, c.error);
        else assert.ok(answer.error.startsWith(c.prefix), answer.error);
      }
      assert.equal(await taskWindowOpen(), false);
      assert.equal((await pageState("focus")).visibility, "hidden");
    });
  });

  describe("credentials", () => {
    const file = path.join(process.env.XDG_DATA_HOME ?? "", "com.zandrel.dev", "auth_data.json");
    const user = { id: "u1", name: "Ana", email: "ana@example.com" };

    it("creates the credential file only once credentials are stored, and shares them", async () => {
      assert.deepEqual(await inWindow("main", () => session.invoke("get_auth_data")), {
        ok: true,
        value: null,
      });
      assert.equal(existsSync(file), false);

      const misnamed = await inWindow("main", () =>
        session.invoke("store_auth_data", { token: "a1", refresh_token: "r1", user }),
      );
      assert.deepEqual(misnamed, {
        ok: false,
        error: "command store_auth_data missing required key refreshToken",
      });

      const stored = await inWindow("main", () =>
        session.invoke("store_auth_data", { token: "a1", refreshToken: "r1", user }),
      );
      assert.deepEqual(stored, { ok: true, value: null });
      assert.equal(existsSync(file), true);
      assert.deepEqual(await inWindow("focus", () => session.invoke("get_auth_data")), {
        ok: true,
        value: { token: "a1", refresh_token: "r1", user },
      });

      assert.deepEqual(await inWindow("focus", () => session.invoke("clear_auth_data")), {
        ok: true,
        value: null,
      });
      assert.deepEqual(await inWindow("main", () => session.invoke("is_authenticated")), {
        ok: true,
        value: false,
      });
      assert.equal(existsSync(file), false);
    });
  });

  describe("focus window", () => {
    const task = {
      title: "Escrever",
      time_remaining: 25,
      progress: 0,
      event_type: "work",
      id: "t1",
    };

    it("is shown by open_task_window and hidden, not closed, by the close shortcut", async () => {
      const opened = await inWindow("main", () =>
        session.invoke("open_task_window", { taskData: task }),
      );
      assert.deepEqual(opened, { ok: true, value: null });
      await waitFor(async () => (await pageState("focus")).visibility === "visible", {
        what: "the focus window to be on screen",
      });
      assert.equal(await taskWindowOpen(), true);

      const resized = await inWindow("main", () =>
        session.invoke("resize_task_window", { width: 400, height: 150 }),
      );
      assert.deepEqual(resized, { ok: true, value: null });
      const rect = await inWindow("focus", () =>
        waitFor(
          async () => {
            const r = await session.rect();
            return r.width === 400 && r.height === 150 && r;
          },
          { what: "the focus window to take 400 × 150" },
        ),
      );

      await waitFor(
        async () => (await xdotool("getwindowfocus", "getwindowname")) === "Tarefa Ativa",
        {
          what: "the focus window to have the keyboard",
        },
      );
      await xdotool("key", "ctrl+w");
      await waitFor(async () => (await taskWindowOpen()) === false, {
        what: "is_task_window_open to answer false",
      });
      assert.equal((await pageState("focus")).visibility, "hidden");
      assert.equal((await session.handles()).length, 2, "the focus window still exists");

      // Opening again brings back the same window, where it was.
      await inWindow("main", () => session.invoke("open_task_window", { taskData: task }));
      await waitFor(async () => (await pageState("focus")).visibility === "visible", {
        what: "the focus window to come back",
      });
      const again = await inWindow("focus", () => session.rect());
      assert.deepEqual(again, rect);
      await inWindow("main", () => session.invoke("close_task_window"));
      await waitFor(async () => (await taskWindowOpen()) === false, {
        what: "close_task_window",
      });
    });
  });

  describe("between the windows", () => {
    it("delivers a bus event emitted in one window to both", async () => {
      for (const which of ["main", "focus"]) {
        await inWindow(which, () =>
          session.execute(`window.__e2eEvents = [];
          window.__VELMIRANO__.listen("e2e-ping", (e) => window.__e2eEvents.push(e.payload));`),
        );
      }
      const payload = { n: Math.random(), text: "Ação concluída" };
      const emitted = await inWindow("focus", () =>
        session.invoke("shell.bus.emit", { event: "e2e-ping", payload }),
      );
      assert.deepEqual(emitted, { ok: true, value: null });
      for (const which of ["main", "focus"]) {
        const received = await inWindow(which, () =>
          waitFor(
            async () => {
              const events = await session.execute("return window.__e2eEvents");
              return events.length > 0 && events;
            },
            { what: `the event in the ${which} window` },
          ),
        );
        assert.deepEqual(received, [payload], which);
      }
    });

    it("shares local storage: two writes in one window are read in the other", async () => {
      const record = JSON.stringify({
        title: "Escrever",
        time_remaining: 25,
        progress: 0,
        event_type: "work",
      });
      await inWindow("main", () =>
        session.execute(
          `localStorage.setItem("activeTaskData", arguments[0]);
         localStorage.setItem("calendar_view_mode", "week");`,
          record,
        ),
      );
      const seen = await inWindow("focus", () =>
        waitFor(
          async () => {
            const values = await session.execute(
              `return [localStorage.getItem("activeTaskData"), localStorage.getItem("calendar_view_mode")];`,
            );
            return values[0] !== null && values[1] !== null && values;
          },
          { what: "the focus window to read both keys" },
        ),
      );
      assert.deepEqual(seen, [record, "week"]);
    });
  });
});

// Each case ends the process, so each drives an app of its own.
describe("ending the process", () => {
  async function startApp() {
    const own = await Session.create(driver, app, ["--automation"]);
    const found = await own.windowsByRole();
    const window = await windowNamed("Velmirano");
    const pid = Number(await xdotool("getwindowpid", window));
    return { own, handles: found, window, pid };
  }

  it("keeps running after the main window closes while the focus window shows a task", async () => {
    const { own, handles, pid } = await startApp();
    try {
      await own.switchTo(handles.main);
      const opened = await own.invoke("open_task_window", {
        taskData: { title: "Escrever", time_remaining: 5, progress: 0, event_type: "work" },
      });
      assert.deepEqual(opened, { ok: true, value: null });
      await own.switchTo(handles.focus);
      await waitFor(
        async () => (await own.execute("return document.visibilityState")) === "visible",
        {
          what: "the focus window on screen",
        },
      );

      await pressIn("Velmirano", "ctrl+w");
      await waitFor(async () => (await own.handles()).length === 1, {
        what: "the main window to close",
      });
      assert.equal(running(pid), true);
      await own.switchTo(handles.focus);
      assert.deepEqual(await own.invoke("is_task_window_open"), { ok: true, value: true });

      await pressIn("Tarefa Ativa", "ctrl+w");
      await waitFor(() => !running(pid), { what: "the process to end" });
      await waitForAppGone(pid, serverPort);
    } finally {
      await own.delete().catch(() => {});
    }
  });

  it("ends on Quit", async () => {
    const { own, pid } = await startApp();
    try {
      await pressIn("Velmirano", "ctrl+q");
      await waitFor(() => !running(pid), { what: "the process to end" });
      await waitForAppGone(pid, serverPort);
    } finally {
      await own.delete().catch(() => {});
    }
  });
});
