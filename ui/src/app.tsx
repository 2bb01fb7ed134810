import { Navigate, Route, Routes, useLocation } from "react-router";
import { DragStrip } from "@/foundation/shell/drag-strip";
import { OAuthResultPage } from "@/foundation/shell/oauth-result-page";
import { useFirstGesturePriming } from "@/foundation/shell/use-first-gesture-priming";
import { audioService } from "@/foundation/sound/audio-service";
import { UpdateToast } from "@/foundation/update/update-toast";
import { OnboardingGate } from "./onboarding-gate";
import { PlannerRoute } from "./planner-route";

const primeAudio = () => audioService.prime();

// The browser that finishes a Google consent usually has nobody signed in; the wizard would
// cover the very page that reports the outcome.
const GOOGLE_CALLBACK_PATH = "/google-callback";

/** The main window's pages (the focus window has a page of its own). */
export function App() {
  const { pathname } = useLocation();
  const gated = pathname !== GOOGLE_CALLBACK_PATH;
  useFirstGesturePriming(primeAudio);

  return (
    <div className="min-h-screen bg-planner">
      <DragStrip />
      <Routes>
        <Route path="/" element={<Navigate to="/calendar" replace />} />
        <Route path="/auth" element={<Navigate to="/calendar" replace />} />
        <Route path="/calendar" element={<PlannerRoute />} />
        <Route path={GOOGLE_CALLBACK_PATH} element={<OAuthResultPage />} />
        <Route path="*" element={null} />
      </Routes>
      {gated && <OnboardingGate />}
      <UpdateToast />
    </div>
  );
}
