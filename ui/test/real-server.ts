import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, vi } from "vitest";

// import.meta.dirname, not new URL(".", import.meta.url): Vite rewrites the latter into a web
// address when a test runs in a page environment.
const repoRoot = resolve(import.meta.dirname, "../..");

/** The programs under test, where the server's own build puts them. */
export const serverBinary =
  process.env.VELMIRANO_SERVER_BIN ?? join(repoRoot, "build/server/velmirano-server");
export const fakeGoogleBinary =
  process.env.VELMIRANO_FAKE_GOOGLE_BIN ?? join(repoRoot, "build/server/tests/fake-google");

export interface RealServer {
  url: string;
  /** The fake Google's address (its "/_control" sets its switches), when one was started. */
  googleUrl?: string;
  stop(): Promise<void>;
}

interface Started {
  child: ChildProcess;
  output: string;
  ended: Promise<void>;
}

function requireBinary(path: string, target: string, variable: string) {
  if (!existsSync(path)) {
    throw new Error(
      `${target} not found at ${path}; build it first ` +
        `(cmake --build build --target ${target}) or set ${variable}`,
    );
  }
}

/** Starts a program and waits until its output holds `ready`; fails if it ends first. */
function startProgram(
  binary: string,
  args: string[],
  ready: RegExp,
  env?: NodeJS.ProcessEnv,
): Promise<Started> {
  const child = spawn(binary, args, { stdio: ["pipe", "pipe", "pipe"], env });
  const ended = new Promise<void>((done) => child.once("exit", () => done()));
  const killOnExit = () => child.kill("SIGKILL");
  process.once("exit", killOnExit);
  void ended.then(() => process.off("exit", killOnExit));
  return new Promise((resolveStarted, reject) => {
    let output = "";
    const collect = (chunk: Buffer) => {
      output += chunk.toString();
      if (ready.test(output)) resolveStarted({ child, output, ended });
    };
    child.stdout?.on("data", collect);
    child.stderr?.on("data", collect);
    child.on("error", reject);
    child.on("exit", (code, signal) =>
      reject(new Error(`${binary} ended (${code ?? signal}) before it was ready:\n${output}`)),
    );
  });
}

/** Google's stand-in on loopback; its output names the server options that point at it. */
async function startFakeGoogle() {
  requireBinary(fakeGoogleBinary, "fake-google", "VELMIRANO_FAKE_GOOGLE_BIN");
  const fake = await startProgram(fakeGoogleBinary, [], /\n--\n/);
  const lines = fake.output.split("\n");
  const serverArgs = lines.slice(1, lines.indexOf("--"));
  return {
    serverArgs,
    url: /listening on (\S+)/.exec(lines[0])?.[1],
    async stop() {
      fake.child.stdin?.end(); // it serves until its input closes
      await fake.ended;
    },
  };
}

/**
 * Starts the real backend on a free loopback port with a fresh SQLite file in a temporary folder,
 * optionally wired to a fake Google. Builds nothing: a missing binary is a failure with the
 * reason, not a skipped test.
 */
export async function startRealServer(options: { fakeGoogle?: boolean } = {}): Promise<RealServer> {
  requireBinary(serverBinary, "velmirano-server", "VELMIRANO_SERVER_BIN");
  const google = options.fakeGoogle ? await startFakeGoogle() : undefined;
  const dir = await mkdtemp(join(tmpdir(), "velmirano-contract-"));
  const cleanUp = async () => {
    await google?.stop();
    await rm(dir, { recursive: true, force: true });
  };
  try {
    const server = await startProgram(
      serverBinary,
      [
        ...["--port", "0", "--host", "127.0.0.1"],
        ...["--database", `sqlite:${join(dir, "velmirano.db")}`],
        ...(google?.serverArgs ?? []),
      ],
      /listening on http:\/\/\S+\s/,
      { ...process.env, XDG_DATA_HOME: dir },
    );
    const url = /listening on (http:\/\/\S+)/.exec(server.output)![1];
    return {
      url,
      googleUrl: google?.url,
      async stop() {
        server.child.kill("SIGTERM");
        await server.ended;
        await cleanUp();
      },
    };
  } catch (error) {
    await cleanUp();
    throw error;
  }
}

/**
 * One server for the calling test file: started before its tests, stopped after them. When it
 * cannot start, every test of the file fails with the reason.
 */
export function realServerForThisFile(options: { fakeGoogle?: boolean } = {}): () => RealServer {
  let server: RealServer | undefined;
  let failure: unknown = new Error("velmirano-server did not start");
  // Every sign-up and sign-in hashes a password on purpose slowly; a busy machine needs room.
  vi.setConfig({ testTimeout: 30_000 });
  beforeAll(async () => {
    try {
      server = await startRealServer(options);
    } catch (error) {
      failure = error;
    }
  }, 30_000);
  afterAll(() => server?.stop());
  return () => {
    if (!server) throw failure;
    return server;
  };
}
