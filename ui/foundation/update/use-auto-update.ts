import { useEffect, useState } from "react";
import { platform, type Platform } from "@/platform";
import {
  failureMessage,
  foldProgress,
  type DownloadCounters,
  type UpdateState,
} from "./update-state";

export type Updater = Pick<Platform, "checkForUpdate" | "downloadAndInstallUpdate" | "restart">;

export const UPDATE_FAILED = "Falha ao atualizar";
export const RELAUNCH_FAILED =
  "Atualização instalada, mas falha ao reiniciar — feche e abra o app manualmente.";

/**
 * Checks once for a newer version when first shown; installs it at once and restarts. The web
 * build has no update service, so there the flow stays "idle".
 */
export function useAutoUpdate(updater: Updater = platform): UpdateState {
  const [state, setState] = useState<UpdateState>({ kind: "idle" });

  useEffect(() => {
    let removed = false;
    const show = (next: UpdateState) => {
      if (!removed) setState(next);
    };

    void (async () => {
      try {
        console.log("[useAutoUpdate] checking for update…");
        const update = await updater.checkForUpdate();
        if (!update || removed) return;
        const { version } = update;
        console.log(
          "[useAutoUpdate] update available:",
          version,
          "current:",
          update.currentVersion,
        );
        show({ kind: "downloading", version, progress: 0 });

        let counters: DownloadCounters = { total: 0, received: 0 };
        await updater.downloadAndInstallUpdate((event) => {
          const step = foldProgress(counters, event);
          counters = step.counters;
          if (step.shows === "finished") show({ kind: "ready", version });
          else if (step.shows !== null)
            show({ kind: "downloading", version, progress: step.shows });
        });
        if (removed) return;
        show({ kind: "ready", version });
        try {
          await updater.restart();
        } catch (error) {
          console.error("[useAutoUpdate] relaunch failed:", error);
          show({ kind: "error", message: failureMessage(error, RELAUNCH_FAILED) });
        }
      } catch (error) {
        console.error("[useAutoUpdate] update flow failed:", error);
        show({ kind: "error", message: failureMessage(error, UPDATE_FAILED) });
      }
    })();

    return () => {
      removed = true;
    };
  }, [updater]);

  return state;
}
