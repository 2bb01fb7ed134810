import { setAccessToken } from "@/api/client/api-client";
import { NativeAuthBridge } from "@/api/client/native-auth-bridge";
import { ActiveTaskWindow } from "@/focus/active-task-window";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { useFirstGesturePriming } from "@/foundation/shell/use-first-gesture-priming";
import { audioService } from "@/foundation/sound/audio-service";

const primeAudio = () => audioService.prime();

/**
 * Gives the focus window's requests the signed-in person's stored token before its page asks
 * for anything; the window has no sign-in of its own, and renewals keep the token after that.
 */
export async function signInFocusWindow(): Promise<void> {
  try {
    setAccessToken((await NativeAuthBridge.getAuthData())?.token ?? null);
  } catch (error) {
    console.error("Error checking authentication:", error);
  }
}

/** "/task-window": the focus window's page alone, on a see-through window. */
export function FocusWindow() {
  useFirstGesturePriming(primeAudio);
  return (
    <ServicesProvider>
      <ActiveTaskWindow />
    </ServicesProvider>
  );
}
