import { ActiveTaskWindow } from "@/focus/active-task-window";
import { useFirstGesturePriming } from "@/foundation/shell/use-first-gesture-priming";
import { audioService } from "@/foundation/sound/audio-service";

const primeAudio = () => audioService.prime();

/** "/task-window": the focus window's page alone, on a see-through window. */
export function FocusWindow() {
  useFirstGesturePriming(primeAudio);
  return <ActiveTaskWindow />;
}
