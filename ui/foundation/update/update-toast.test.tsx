import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { UpdateProgress } from "@/platform";
import { UpdateToast } from "./update-toast";
import type { Updater } from "./use-auto-update";

/** An update service whose download the test drives event by event. */
function scriptedUpdater(options: { update?: boolean; restartFailure?: unknown } = {}) {
  let report: (event: UpdateProgress) => void = () => {};
  let finish: (failure?: unknown) => void = () => {};
  const updater = {
    checkForUpdate: vi.fn(async () =>
      options.update === false ? null : { version: "1.4.0", currentVersion: "1.3.2" },
    ),
    downloadAndInstallUpdate: vi.fn(
      (onProgress: (event: UpdateProgress) => void) =>
        new Promise<void>((resolve, reject) => {
          report = onProgress;
          finish = (failure) => (failure === undefined ? resolve() : reject(failure));
        }),
    ),
    restart: vi.fn(async () => {
      if (options.restartFailure !== undefined) throw options.restartFailure;
    }),
  } satisfies Updater;
  return {
    updater,
    progress: (event: UpdateProgress) => act(() => report(event)),
    finish: (failure?: unknown) => act(async () => finish(failure)),
  };
}

const card = () => screen.findByRole("status");

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("UpdateToast", () => {
  it("shows nothing when no update is published", async () => {
    const { updater } = scriptedUpdater({ update: false });
    render(<UpdateToast updater={updater} />);
    await act(async () => {});
    expect(updater.checkForUpdate).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
  });

  it("follows a download of known size in whole percents, then restarts", async () => {
    const run = scriptedUpdater();
    render(<UpdateToast updater={run.updater} />);
    expect(await card()).toHaveTextContent("Atualizando 0%Velmirano v1.4.0");

    run.progress({ event: "Started", contentLength: 4000 });
    for (const [chunk, percent] of [
      [1000, 25],
      [1000, 50],
      [2000, 100],
    ]) {
      run.progress({ event: "Progress", chunkLength: chunk });
      expect(screen.getByText(`Atualizando ${percent}%`)).toBeInTheDocument();
      expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", String(percent));
    }
    run.progress({ event: "Finished" });
    await run.finish();

    expect(screen.getByRole("status")).toHaveTextContent("Reiniciando…Carregando a v1.4.0");
    expect(run.updater.restart).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("status")).toHaveAttribute("aria-live", "polite");
  });

  it("shows a full, pulsing bar while the size is unknown", async () => {
    const run = scriptedUpdater();
    render(<UpdateToast updater={run.updater} />);
    await card();
    run.progress({ event: "Started" });
    run.progress({ event: "Progress", chunkLength: 512 });

    expect(screen.getByText("Atualizando…")).toBeInTheDocument();
    const fill = screen.getByTestId("update-progress-fill");
    expect(fill).toHaveStyle({ width: "100%" });
    expect(fill).toHaveClass("animate-update-pulse");
  });

  it.each([
    ["the service's message", new Error("assinatura inválida"), "assinatura inválida"],
    ["a failure given as text", "download interrompido", "download interrompido"],
    ["its own words without either", {}, "Falha ao atualizar"],
  ])("reports a failed download with %s; the cross hides it for good", async (_, failure, text) => {
    const run = scriptedUpdater();
    render(<UpdateToast updater={run.updater} />);
    await card();
    await run.finish(failure);

    expect(screen.getByText("Falha na atualização")).toBeInTheDocument();
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith("[useAutoUpdate] update flow failed:", failure);
    expect(run.updater.restart).not.toHaveBeenCalled();

    await userEvent.click(screen.getByRole("button", { name: "Dispensar" }));
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
  });

  it("tells the user to reopen the app when the restart fails", async () => {
    const run = scriptedUpdater({ restartFailure: null });
    render(<UpdateToast updater={run.updater} />);
    await card();
    await run.finish();

    expect(screen.getByText("Falha na atualização")).toBeInTheDocument();
    expect(
      screen.getByText(
        "Atualização instalada, mas falha ao reiniciar — feche e abra o app manualmente.",
      ),
    ).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith("[useAutoUpdate] relaunch failed:", null);
  });
});
