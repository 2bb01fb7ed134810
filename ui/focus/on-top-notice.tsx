import { useEffect, useState } from "react";
import { IconButton } from "@/foundation/widgets/icon-button";
import { invoke } from "@/platform";

/** Asks the desktop host whether this window stays above the others; elsewhere it is not asked. */
async function hostKeepsWindowOnTop(): Promise<boolean> {
  try {
    return (await invoke("task_window_stays_on_top")) !== false;
  } catch {
    // The web build and older hosts have no such command, and nothing to warn about.
    return true;
  }
}

/**
 * A line saying the window cannot stay on top in this session (a Wayland session without
 * XWayland, say), shown until the person closes it, and then not again while the app runs.
 */
export function OnTopNotice({
  staysOnTop = hostKeepsWindowOnTop,
}: {
  staysOnTop?: () => Promise<boolean>;
}) {
  const [notice, setNotice] = useState<"unasked" | "shown" | "closed">("unasked");
  useEffect(() => {
    let live = true;
    void staysOnTop().then((onTop) => {
      if (live && !onTop) setNotice((now) => (now === "closed" ? now : "shown"));
    });
    return () => {
      live = false;
    };
  }, [staysOnTop]);
  if (notice !== "shown") return null;
  return (
    <p
      role="status"
      className="flex items-start gap-[0.5rem] border-t border-white/10 px-[0.75rem] py-[0.4rem] text-[0.75rem] text-muted"
    >
      <span className="flex-1">Nesta sessão, esta janela não consegue ficar acima das outras.</span>
      <IconButton
        label="Fechar aviso"
        onClick={() => setNotice("closed")}
        className="h-[1.25rem] w-[1.25rem] shrink-0 leading-none"
      >
        ×
      </IconButton>
    </p>
  );
}
