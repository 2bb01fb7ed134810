/**
 * What marking a task completed does beyond the request: a sound cue and, when another
 * application is in front, a notification. Sounds and notifications belong to a higher layer,
 * which registers them here at start-up.
 */
export interface TaskCompletionEffects {
  playCompletionCue(): unknown;
  windowHasFocus(): boolean;
  notify(title: string, body: string): unknown;
}

let registered: TaskCompletionEffects | null = null;

export function registerTaskCompletionEffects(effects: TaskCompletionEffects | null): void {
  registered = effects;
}

export const registeredTaskCompletionEffects = (): TaskCompletionEffects | null => registered;

const runDetached = (effect: () => unknown) => {
  try {
    void Promise.resolve(effect()).catch(() => {});
  } catch {
    // A cue or notice that fails must not fail the status change.
  }
};

/** Starts the cue without waiting for it, and notifies only when the window is in the back. */
export function announceTaskCompleted(effects: TaskCompletionEffects | null): void {
  if (!effects) return;
  runDetached(() => effects.playCompletionCue());
  if (!effects.windowHasFocus()) {
    runDetached(() => effects.notify("Tarefa concluída", "Mais uma fora da lista."));
  }
}
