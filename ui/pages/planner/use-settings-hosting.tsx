import { useState } from "react";
import { lazyComponent } from "@/foundation/shell/lazy-component";
import { GoogleLogo } from "@/foundation/widgets/google-logo";
import type { useGoogleCalendar } from "@/planner/store/use-google-calendar";
import type { CalendarSelectionPanelProps } from "@/screens/settings/calendar-selection-panel";
import type { SettingsDialogProps } from "@/screens/settings/settings-dialog";
import { PanelBackdrop } from "./panel-backdrop";
import type { PlannerMenuEntry } from "./planner-menu";

type GoogleCalendar = ReturnType<typeof useGoogleCalendar>;

// Opened on demand, so loaded on demand.
const SettingsDialog = lazyComponent<SettingsDialogProps>(() =>
  import("@/screens/settings/settings-dialog").then((module) => module.SettingsDialog),
);
const CalendarSelectionPanel = lazyComponent<CalendarSelectionPanelProps>(() =>
  import("@/screens/settings/calendar-selection-panel").then(
    (module) => module.CalendarSelectionPanel,
  ),
);

/**
 * The page's settings dialog and Google calendar panel: whether each is open, the menu entries
 * that open them and the dialogs themselves.
 */
export function useSettingsHosting(google: GoogleCalendar) {
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [googleOpen, setGoogleOpen] = useState(false);
  const closeGoogle = () => setGoogleOpen(false);

  const linked = google.isConnected;
  const googleEntry: PlannerMenuEntry = {
    label: linked ? "Agendas do Google" : "Conectar Google",
    title: linked ? "Gerenciar agendas do Google" : "Conectar Google Agenda",
    icon: <GoogleLogo size={14} />,
    onSelect: () => setGoogleOpen(true),
  };
  const settingsEntry: PlannerMenuEntry = {
    label: "Configurações",
    title: "Editar janela do dia e pausas",
    onSelect: () => setSettingsOpen(true),
  };

  const dialogs = (
    <>
      {settingsOpen && <SettingsDialog open onClose={() => setSettingsOpen(false)} />}
      {googleOpen && (
        <PanelBackdrop onClose={closeGoogle}>
          <CalendarSelectionPanel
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

  return { google: googleEntry, settings: settingsEntry, dialogs };
}
