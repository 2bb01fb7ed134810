// Programs the end-to-end suites stand on: any process that says when it is ready, and the real
// server on a free loopback port with a database of its own.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function requireFile(path, what) {
  if (!path || !existsSync(path)) throw new Error(`${what} not found at ${path}`);
}

/** Starts a program and waits until its output matches `ready`; fails if it ends first. */
export function startProgram(binary, args, ready, env = process.env) {
  const child = spawn(binary, args, { stdio: ["pipe", "pipe", "pipe"], env });
  const ended = new Promise((done) => child.once("exit", done));
  const killOnExit = () => child.kill("SIGKILL");
  process.once("exit", killOnExit);
  void ended.then(() => process.off("exit", killOnExit));
  return new Promise((resolveStarted, reject) => {
    let output = "";
    const collect = (chunk) => {
      output += chunk.toString();
      if (ready.test(output)) resolveStarted({ child, output, ended });
    };
    child.stdout.on("data", collect);
    child.stderr.on("data", collect);
    child.on("error", reject);
    child.on("exit", (code, signal) =>
      reject(new Error(`${binary} ended (${code ?? signal}) before it was ready:\n${output}`)),
    );
  });
}

/**
 * `velmirano-server` on a loopback port (a free one unless `port` is given) with a fresh SQLite
 * file and data folder; `args` are added to its command line. Resolves with its base URL and a
 * stop that removes its files.
 */
export async function startVelmiranoServer(binary, args = [], { port = 0 } = {}) {
  requireFile(binary, "velmirano-server");
  const dir = await mkdtemp(join(tmpdir(), "velmirano-e2e-server-"));
  try {
    const server = await startProgram(
      binary,
      [
        ...["--host", "127.0.0.1", "--port", String(port)],
        ...["--database", `sqlite:${join(dir, "velmirano.db")}`],
        ...["--data-dir", dir],
        ...args,
      ],
      /listening on http:\/\/\S+\s/,
      { ...process.env, XDG_DATA_HOME: dir },
    );
    const url = /listening on (http:\/\/\S+)/.exec(server.output)[1];
    return {
      url,
      async stop() {
        server.child.kill("SIGTERM");
        await server.ended;
        await rm(dir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await rm(dir, { recursive: true, force: true });
    throw error;
  }
}
