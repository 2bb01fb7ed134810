import { useState } from "react";
import { GoogleLogo } from "@/foundation/widgets/google-logo";
import type { useGoogleCalendar } from "@/planner/store/use-google-calendar";
import { PanelBackdrop } from "./panel-backdrop";
import type { PlannerMenuEntry } from "./planner-menu";
import type { PlannerSlots } from "./planner-slots";

type GoogleCalendar = ReturnType<typeof useGoogleCalendar>;

/**
 * The page's settings dialog and Google calendar panel: whether each is open, the menu entries
 * that open them (only for the screens the page was given) and the dialogs themselves.
 */
export function useSettingsHosting(
  { Settings, GoogleCalendars }: Pick<PlannerSlots, "Settings" | "GoogleCalendars">,
  google: GoogleCalendar,
) {
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [googleOpen, setGoogleOpen] = useState(false);
  const closeGoogle = () => setGoogleOpen(false);

  const entries: PlannerMenuEntry[] = [];
  if (GoogleCalendars) {
    const linked = google.isConnected;
    entries.push({
      label: linked ? "Agendas do Google" : "Conectar Google",
      title: linked ? "Gerenciar agendas do Google" : "Conectar Google Agenda",
      icon: <GoogleLogo size={14} />,
      onSelect: () => setGoogleOpen(true),
    });
  }
  if (Settings) {
    entries.push({
      label: "Configurações",
      title: "Editar janela do dia e pausas",
      onSelect: () => setSettingsOpen(true),
    });
  }

  const dialogs = (
    <>
      {Settings && <Settings open={settingsOpen} onClose={() => setSettingsOpen(false)} />}
      {GoogleCalendars && googleOpen && (
        <PanelBackdrop onClose={closeGoogle}>
          <GoogleCalendars
            linked={google.isConnected}
            onConnect={() => void google.connectGoogle()}
            onDisconnect={() => void google.disconnectGoogle().then(closeGoogle)}
            onClose={closeGoogle}
            onSelectionChanged={() => void google.refreshEventsForCurrentRange()}
          />
        </PanelBackdrop>
      )}
    </>
  );

  return { entries, dialogs };
}
