import { COMPLETION_CUE, TIMER_CUE, createAudioService } from "./audio-service";

interface Scheduled {
  frequency: number;
  type: string;
  start: number;
  stop: number;
  gain: Array<[string, number, number]>;
}

/** Records what would sound: each oscillator with its times and its gain envelope. */
class FakeAudioContext {
  static made = 0;
  static failResume: Error | null = null;
  state: "suspended" | "running" = "suspended";
  currentTime = 10;
  destination = {};
  tones: Scheduled[] = [];
  resumes = 0;

  constructor() {
    FakeAudioContext.made++;
    contexts.push(this);
  }

  async resume() {
    this.resumes++;
    if (FakeAudioContext.failResume) throw FakeAudioContext.failResume;
    this.state = "running";
  }

  createGain() {
    const gain: Scheduled["gain"] = [];
    return {
      gain: {
        setValueAtTime: (value: number, time: number) => gain.push(["set", value, time]),
        exponentialRampToValueAtTime: (value: number, time: number) =>
          gain.push(["ramp", value, time]),
      },
      connect: vi.fn(),
      envelope: gain,
    };
  }

  createOscillator() {
    const tone: Scheduled = { frequency: 0, type: "", start: NaN, stop: NaN, gain: [] };
    this.tones.push(tone);
    return {
      set type(value: string) {
        tone.type = value;
      },
      frequency: {
        set value(hz: number) {
          tone.frequency = hz;
        },
      },
      connect: (gain: { envelope: Scheduled["gain"] }) => {
        tone.gain = gain.envelope;
      },
      start: (time: number) => (tone.start = time),
      stop: (time: number) => (tone.stop = time),
    };
  }
}
let contexts: FakeAudioContext[] = [];

const withAudio = () =>
  createAudioService(() => FakeAudioContext as unknown as new () => AudioContext);

/** Times relative to the moment of playing, rounded away from float noise. */
const relative = (t: number) => Math.round((t - 10) * 1000) / 1000;

beforeEach(() => {
  contexts = [];
  FakeAudioContext.made = 0;
  FakeAudioContext.failResume = null;
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe("the sound cues", () => {
  it("plays three rising tones for a completed task, from 0.1 s to 0.5 s", async () => {
    const audio = withAudio();
    await audio.playTaskCompleted();
    const [context] = contexts;
    expect(context.state).toBe("running");
    expect(
      context.tones.map((t) => [t.type, t.frequency, relative(t.start), relative(t.stop)]),
    ).toEqual([
      ["sine", 659.25, 0.1, 0.34],
      ["sine", 783.99, 0.16, 0.4],
      ["sine", 1046.5, 0.22, 0.52],
    ]);
    expect(
      context.tones[0].gain.map(([kind, value, time]) => [kind, value, relative(time)]),
    ).toEqual([
      ["set", 0.0001, 0.1],
      ["ramp", 0.2, 0.108],
      ["ramp", 0.0001, 0.32],
    ]);
  });

  it("plays three falling pairs for the end of the time, lasting about 1.6 s", async () => {
    const audio = withAudio();
    await audio.playTimerEnded();
    const tones = contexts[0].tones;
    expect(tones.map((t) => [t.frequency, relative(t.start)])).toEqual([
      [700, 0],
      [500, 0.23],
      [700, 0.6],
      [500, 0.83],
      [700, 1.2],
      [500, 1.43],
    ]);
    expect(relative(Math.max(...tones.map((t) => t.stop)))).toBe(1.6);
    expect(tones.every((t) => t.gain[1][1] === TIMER_CUE.peak)).toBe(true);
    expect(TIMER_CUE.peak).toBe(0.22);
    expect(COMPLETION_CUE.peak).toBe(0.2);
  });

  it("primes once: the context is made and resumed, and later cues reuse it", async () => {
    const audio = withAudio();
    audio.prime();
    expect(FakeAudioContext.made).toBe(1);
    expect(contexts[0].resumes).toBe(1);
    await audio.playTaskCompleted();
    await audio.playTimerEnded();
    expect(FakeAudioContext.made).toBe(1);
    expect(contexts[0].tones).toHaveLength(9);
  });

  it("stays silent, without a word, where there is no audio synthesis", async () => {
    const audio = createAudioService(() => undefined);
    audio.prime();
    await expect(audio.playTaskCompleted()).resolves.toBeUndefined();
    expect(console.warn).not.toHaveBeenCalled();
  });

  it.each([
    ["playTaskCompleted", "audioService.playTaskCompleted failed:"],
    ["playTimerEnded", "audioService.playTimerEnded failed:"],
  ] as const)("%s warns and plays nothing when the context cannot resume", async (cue, text) => {
    FakeAudioContext.failResume = new Error("not allowed");
    const audio = withAudio();
    await expect(audio[cue]()).resolves.toBeUndefined();
    expect(console.warn).toHaveBeenCalledWith(text, FakeAudioContext.failResume);
    expect(contexts[0].tones).toHaveLength(0);
  });

  it("warns when priming fails, and tries to make the context again next time", async () => {
    let attempts = 0;
    const audio = createAudioService(() => {
      attempts++;
      if (attempts === 1) {
        return class {
          constructor() {
            throw new Error("no device");
          }
        } as unknown as new () => AudioContext;
      }
      return FakeAudioContext as unknown as new () => AudioContext;
    });
    audio.prime();
    expect(console.warn).toHaveBeenCalledWith("audioService.prime failed:", expect.any(Error));
    await audio.playTaskCompleted();
    expect(contexts[0].tones).toHaveLength(3);
  });
});
