import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll } from "vitest";

const repoRoot = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");

/** The server binary under test; its own build puts it here. */
export const serverBinary =
  process.env.VELMIRANO_SERVER_BIN ?? join(repoRoot, "build/server/velmirano-server");

export interface RealServer {
  url: string;
  stop(): Promise<void>;
}

function waitForAddress(child: ChildProcess): Promise<string> {
  return new Promise((resolveUrl, reject) => {
    let output = "";
    const collect = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /listening on (http:\/\/[^\s]+)/.exec(output);
      if (match) resolveUrl(match[1]);
    };
    child.stdout?.on("data", collect);
    child.stderr?.on("data", collect);
    child.on("error", reject);
    child.on("exit", (code, signal) =>
      reject(new Error(`velmirano-server ended (${code ?? signal}) before listening:\n${output}`)),
    );
  });
}

/**
 * Starts the real backend on a free loopback port with a fresh SQLite file in a temporary folder.
 * Builds nothing: a missing binary is a failure with the reason, not a skipped test.
 */
export async function startRealServer(): Promise<RealServer> {
  if (!existsSync(serverBinary)) {
    throw new Error(
      `velmirano-server not found at ${serverBinary}; build it first ` +
        "(cmake --build build --target velmirano-server) or set VELMIRANO_SERVER_BIN",
    );
  }
  const dir = await mkdtemp(join(tmpdir(), "velmirano-contract-"));
  const child = spawn(
    serverBinary,
    ["--port", "0", "--host", "127.0.0.1", "--database", `sqlite:${join(dir, "velmirano.db")}`],
    { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, XDG_DATA_HOME: dir } },
  );
  const ended = new Promise<void>((done) => child.once("exit", () => done()));
  const killOnExit = () => child.kill("SIGKILL");
  process.once("exit", killOnExit);
  try {
    const url = await waitForAddress(child);
    return {
      url,
      async stop() {
        process.off("exit", killOnExit);
        child.kill("SIGTERM");
        await ended;
        await rm(dir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    child.kill("SIGKILL");
    await rm(dir, { recursive: true, force: true });
    throw error;
  }
}

/**
 * One server for the calling test file: started before its tests, stopped after them. When it
 * cannot start, every test of the file fails with the reason.
 */
export function realServerForThisFile(): () => RealServer {
  let server: RealServer | undefined;
  let failure: unknown = new Error("velmirano-server did not start");
  beforeAll(async () => {
    try {
      server = await startRealServer();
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
