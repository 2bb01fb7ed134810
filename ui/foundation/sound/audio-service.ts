/** One sine tone of a cue, timed from the moment the cue is played. */
export interface Tone {
  frequency: number;
  /** Seconds after the moment of playing. */
  offset: number;
  duration: number;
}

export interface Cue {
  peak: number;
  tones: readonly Tone[];
}

/** Three rising tones: a task is done. */
export const COMPLETION_CUE: Cue = {
  peak: 0.2,
  tones: [
    { frequency: 659.25, offset: 0.1, duration: 0.22 },
    { frequency: 783.99, offset: 0.16, duration: 0.22 },
    { frequency: 1046.5, offset: 0.22, duration: 0.28 },
  ],
};

/** Three falling pairs, 0.6 s apart: the time is up. */
export const TIMER_CUE: Cue = {
  peak: 0.22,
  tones: [0, 0.6, 1.2].flatMap((start) => [
    { frequency: 700, offset: start, duration: 0.15 },
    { frequency: 500, offset: Math.round((start + 0.23) * 100) / 100, duration: 0.15 },
  ]),
};

const SILENCE = 0.0001;
const ATTACK = 0.008;
const RELEASE_TAIL = 0.02;

type AudioContextClass = new () => AudioContext;

function webAudio(): AudioContextClass | undefined {
  if (typeof window === "undefined") return undefined;
  const scope = window as unknown as {
    AudioContext?: AudioContextClass;
    webkitAudioContext?: AudioContextClass;
  };
  return scope.AudioContext ?? scope.webkitAudioContext;
}

/** Schedules one tone on the context's clock: a quick rise to the peak, then a fall to silence. */
export function playTone(context: AudioContext, tone: Tone, peak: number): void {
  const start = context.currentTime + tone.offset;
  const end = start + tone.duration;
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = "sine";
  oscillator.frequency.value = tone.frequency;
  gain.gain.setValueAtTime(SILENCE, start);
  gain.gain.exponentialRampToValueAtTime(peak, start + ATTACK);
  gain.gain.exponentialRampToValueAtTime(SILENCE, end);
  oscillator.connect(gain);
  gain.connect(context.destination);
  oscillator.start(start);
  oscillator.stop(end + RELEASE_TAIL);
}

/** The window's sound cues, synthesised on the fly. Nothing here ever fails its caller. */
export function createAudioService(audioClass: () => AudioContextClass | undefined = webAudio) {
  let context: AudioContext | null = null;

  // Made at first use; a failed attempt leaves none, so the next use tries again.
  function ensureContext(): AudioContext | null {
    if (context) return context;
    const AudioContextClass = audioClass();
    if (!AudioContextClass) return null;
    context = new AudioContextClass();
    return context;
  }

  async function play(cue: Cue, failureText: string): Promise<void> {
    try {
      const ctx = ensureContext();
      if (!ctx) return;
      if (ctx.state === "suspended") await ctx.resume();
      for (const tone of cue.tones) playTone(ctx, tone, cue.peak);
    } catch (error) {
      console.warn(failureText, error);
    }
  }

  return {
    /** Called on a window's first gesture, so later cues may sound without one. */
    prime(): void {
      const warn = (error: unknown) => console.warn("audioService.prime failed:", error);
      try {
        const ctx = ensureContext();
        if (ctx?.state === "suspended") ctx.resume().catch(warn);
      } catch (error) {
        warn(error);
      }
    },
    playTaskCompleted: () => play(COMPLETION_CUE, "audioService.playTaskCompleted failed:"),
    playTimerEnded: () => play(TIMER_CUE, "audioService.playTimerEnded failed:"),
  };
}

export type AudioService = ReturnType<typeof createAudioService>;

export const audioService: AudioService = createAudioService();
