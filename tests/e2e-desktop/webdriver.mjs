// A small W3C WebDriver client over fetch, enough to drive the desktop app through
// WebKitWebDriver: sessions, window handles, elements, scripts and window rects.
import { spawn } from "node:child_process";
import net from "node:net";

/** Polls `probe` until it returns a truthy value or the deadline passes. */
export async function waitFor(probe, { timeout = 15000, interval = 50, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}; last result: ${describe(last)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

function describe(value) {
  if (value instanceof Error) return value.message;
  try {
    return JSON.stringify(value);
  } catch {
    return String(value);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {
  constructor(status, body) {
    super(`WebDriver ${status}: ${describe(body)}`);
    this.body = body;
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { "content-type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json();
  if (!response.ok) throw new WebDriverError(response.status, json.value ?? json);
  return json.value;
}

/** A WebKitWebDriver process on a free loopback port. */
export class Driver {
  /** `env`: the environment of the driver and so of the programs it starts. */
  static async start({ env = process.env } = {}) {
    const port = await freePort();
    const child = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      stdio: ["ignore", "inherit", "inherit"],
      env,
    });
    const driver = new Driver(`http://127.0.0.1:${port}`, child);
    await waitFor(() => request(driver.base, "GET", "/status").then((s) => s.ready), {
      what: "WebKitWebDriver to accept sessions",
    });
    return driver;
  }

  constructor(base, child) {
    this.base = base;
    this.child = child;
  }

  async stop() {
    if (this.child.exitCode !== null) return;
    const exited = new Promise((resolve) => this.child.once("exit", resolve));
    this.child.kill("SIGTERM");
    await exited;
  }
}

export class Session {
  /** Starts `binary` with `args` under automation and opens a session on it. */
  static async create(driver, binary, args = []) {
    const created = await request(driver.base, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    });
    return new Session(`${driver.base}/session/${created.sessionId}`);
  }

  constructor(base) {
    this.base = base;
  }

  call(method, path, body) {
    return request(this.base, method, path, body);
  }

  handles() {
    return this.call("GET", "/window/handles");
  }

  switchTo(handle) {
    return this.call("POST", "/window", { handle });
  }

  /** The handles of the main window and the focus window, once both have loaded a page. */
  async windowsByRole() {
    const handles = await waitFor(
      async () => (await this.handles()).length === 2 && this.handles(),
      { what: "both windows to be driven" },
    );
    const found = {};
    for (const handle of handles) {
      await this.switchTo(handle);
      const url = await waitFor(() => this.url(), { what: "a loaded page" });
      found[new URL(url).pathname === "/task-window" ? "focus" : "main"] = handle;
    }
    if (!found.main || !found.focus) throw new Error("not one main and one focus window");
    return found;
  }

  /** Makes the main window current, once both windows have loaded a page. */
  async useMainWindow() {
    await this.switchTo((await this.windowsByRole()).main);
  }

  url() {
    return this.call("GET", "/url");
  }

  rect() {
    return this.call("GET", "/window/rect");
  }

  /** A close request on the current window, as the window system would send it. */
  closeWindow() {
    return this.call("DELETE", "/window");
  }

  /** Runs `script` (a function body; its arguments as `arguments`) in the current page. */
  execute(script, ...args) {
    return this.call("POST", "/execute/sync", { script, args });
  }

  /**
   * Reloads the current page and returns once the new document has loaded, so that nothing found
   * afterwards belongs to the page being thrown away.
   */
  async reload() {
    await this.execute("window.__velmiranoOldPage = true; location.reload();");
    await waitFor(
      () =>
        this.execute(
          'return !window.__velmiranoOldPage && document.readyState === "complete";',
        ).catch(() => false),
      { what: "the reloaded page" },
    );
  }

  /** Calls a native command through the page's bridge; resolves to {ok, value} or {ok, error}. */
  invoke(cmd, args) {
    return this.call("POST", "/execute/async", {
      script: `const [cmd, args, done] = arguments;
        window.__VELMIRANO__.invoke(cmd, args).then(
          (value) => done({ ok: true, value: value === undefined ? null : value }),
          (error) => done({ ok: false, error }));`,
      args: [cmd, args ?? {}],
    });
  }

  /** The element matching an XPath `expression`, once it is there. */
  async find(expression, what = expression) {
    const element = await waitFor(
      () => this.call("POST", "/element", { using: "xpath", value: expression }),
      { what },
    );
    return Object.values(element)[0];
  }

  /** Clicks the element matching `expression` once it is there and enabled. */
  async click(expression, what = expression) {
    // Found afresh on each try: a re-rendered page may have replaced the element found first.
    await waitFor(
      async () => {
        const id = await this.find(expression, what);
        if (!(await this.call("GET", `/element/${id}/enabled`))) return false;
        await this.call("POST", `/element/${id}/click`, {});
        return true;
      },
      { what: `${what} clicked` },
    );
  }

  /** Types `text` into the element matching `expression`, as key presses. */
  async type(expression, text) {
    const id = await this.find(expression);
    await this.call("POST", `/element/${id}/value`, { text });
  }

  delete() {
    return this.call("DELETE", "");
  }
}
