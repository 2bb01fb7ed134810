import { Navigate, Route, Routes, useLocation } from "react-router";
import { DragStrip } from "@/foundation/shell/drag-strip";
import { OAuthResultPage } from "@/foundation/shell/oauth-result-page";
import { useFirstGesturePriming } from "@/foundation/shell/use-first-gesture-priming";
import { audioService } from "@/foundation/sound/audio-service";
import { UpdateToast } from "@/foundation/update/update-toast";
import { OnboardingGate } from "./onboarding-gate";
import { PlannerRoute } from "./planner-route";
import { TaskWindowRoute } from "./task-window-route";

const primeAudio = () => audioService.prime();

// The browser that finishes a Google consent usually has nobody signed in; the wizard would
// cover the very page that reports the outcome.
const GOOGLE_CALLBACK_PATH = "/google-callback";

/** Every window runs this; the path decides whether it is the main window or the focus window. */
export function App() {
  const { pathname } = useLocation();
  const focusWindow = pathname === "/task-window";
  const gated = !focusWindow && pathname !== GOOGLE_CALLBACK_PATH;
  useFirstGesturePriming(primeAudio);

  return (
    <div className={focusWindow ? undefined : "min-h-screen bg-planner"}>
      {!focusWindow && <DragStrip />}
      <Routes>
        <Route path="/" element={<Navigate to="/calendar" replace />} />
        <Route path="/auth" element={<Navigate to="/calendar" replace />} />
        <Route path="/calendar" element={<PlannerRoute />} />
        <Route path="/task-window" element={<TaskWindowRoute />} />
        <Route path={GOOGLE_CALLBACK_PATH} element={<OAuthResultPage />} />
        <Route path="*" element={null} />
      </Routes>
      {gated && <OnboardingGate />}
      {!focusWindow && <UpdateToast />}
    </div>
  );
}
