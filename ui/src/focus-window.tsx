import { setAccessToken } from "@/api/client/api-client";
import { NativeAuthBridge } from "@/api/client/native-auth-bridge";
import { ActiveTaskWindow } from "@/focus/active-task-window";
import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";
import { EventService } from "@/foundation/events/event-service";
import { TaskWindowService } from "@/foundation/events/task-window-service";
import type { Services } from "@/foundation/services/services";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { notificationService } from "@/foundation/sound/notification-service";
import { useFirstGesturePriming } from "@/foundation/shell/use-first-gesture-priming";
import { audioService } from "@/foundation/sound/audio-service";

const primeAudio = () => audioService.prime();

/** A service this window does not carry: a call to it is a bug, and the error names it. */
function notInThisWindow<T extends object>(name: string): T {
  return new Proxy({} as T, {
    get: (_, method) => () => {
      throw new Error(`${name}.${String(method)} is not available in the focus window`);
    },
  });
}

// The focus window calls only the first of these; the planner's other services stay out of its
// bundle.
const focusWindowServices: Services = {
  tasks: TaskService,
  schedules: ScheduleService,
  events: EventService,
  taskWindow: TaskWindowService,
  now: () => new Date(),
  storage: () => window.localStorage,
  playTimerEnded: () => audioService.playTimerEnded(),
  notify: (title, body) => notificationService.notify(title, body),
  categories: notInThisWindow("categories"),
  calendar: notInThisWindow("calendar"),
  conversations: notInThisWindow("conversations"),
  routines: notInThisWindow("routines"),
  series: notInThisWindow("series"),
  user: notInThisWindow("user"),
  openUrl: async () => {
    throw new Error("openUrl is not available in the focus window");
  },
};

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
    <ServicesProvider services={focusWindowServices}>
      <ActiveTaskWindow />
    </ServicesProvider>
  );
}
