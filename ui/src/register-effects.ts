import { registerTaskCompletionEffects } from "@/api/services/task-completion-effects";
import { audioService } from "@/foundation/sound/audio-service";
import { notificationService } from "@/foundation/sound/notification-service";

/** Gives the task service its cue and notice for a completed task; they live above it. */
export function registerEffects(): void {
  registerTaskCompletionEffects({
    playCompletionCue: () => audioService.playTaskCompleted(),
    windowHasFocus: () => document.hasFocus(),
    notify: (title, body) => notificationService.notify(title, body),
  });
}
