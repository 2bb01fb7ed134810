// @vitest-environment node
import type { Services } from "@/foundation/services/services";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import type { CalendarDataState } from "./calendar-data-state";
import {
  createPlannerStore,
  GOOGLE_POLL_ATTEMPTS,
  GOOGLE_POLL_INTERVAL_MS,
  GOOGLE_REAUTH_MESSAGE,
  type PlannerStore,
} from "./planner-store";
import { countingServices, plannerServicesFor } from "./planner-test-services";

const server = realServerForThisFile({ fakeGoogle: true });

async function controlGoogle(switches: object) {
  const reply = await fetch(`${server().googleUrl}/_control`, {
    method: "POST",
    body: JSON.stringify(switches),
  });
  if (!reply.ok) throw new Error(`fake Google refused its switches: ${reply.status}`);
}

const weekStart = new Date("2026-12-14T03:00:00.000Z");
const weekEnd = new Date("2026-12-21T03:00:00.000Z");
const nextWeekStart = new Date("2026-12-21T03:00:00.000Z");
const nextWeekEnd = new Date("2026-12-28T03:00:00.000Z");

/** Resolves once the store's state satisfies `ready`. */
function until(store: PlannerStore, ready: (state: CalendarDataState) => boolean): Promise<void> {
  return new Promise((done) => {
    if (ready(store.getState())) return done();
    const stop = store.subscribe(() => {
      if (!ready(store.getState())) return;
      stop();
      done();
    });
  });
}

async function plannerFor(openUrl?: Services["openUrl"]) {
  const session = await signedInSession(server().url);
  const real = plannerServicesFor(session.client);
  const counting = countingServices(openUrl ? { ...real, openUrl } : real);
  return { ...counting, store: createPlannerStore(counting.services) };
}

/** Links the account through the store's own flow; the first poll sees the link. */
async function linked() {
  const planner = await plannerFor();
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
  try {
    await planner.store.operations.connectGoogle();
    await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS);
    await until(planner.store, (state) => state.googleConnected);
  } finally {
    vi.useRealTimers();
  }
  return planner;
}

/** Signs the session's one client out and in as another account, as the app's shell does. */
async function signOutThenIn(
  session: Awaited<ReturnType<typeof signedInSession>>,
  next: { email: string; password: string },
  store: PlannerStore,
) {
  await session.auth.logout();
  session.client.setAccessToken(null);
  store.reset();
  const reply = await session.auth.login(next.email, next.password);
  session.client.setAccessToken(reply.access_token);
}

describe("the planner store's Google Calendar link, against a fake Google", () => {
  beforeAll(() =>
    controlGoogle({
      grant_revoked: false,
      calendars: {
        "ana@example.com": {
          summary: "Ana",
          primary: true,
          events: [
            {
              id: "g-1",
              summary: "Reunião",
              start: { dateTime: "2026-12-16T13:00:00-03:00" },
              end: { dateTime: "2026-12-16T14:00:00-03:00" },
            },
          ],
        },
      },
    }),
  );
  beforeEach(() => vi.spyOn(console, "log").mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it("links through the browser, polls until the link is live, then stops polling", async () => {
    const { store, calls } = await linked();
    expect(console.log).toHaveBeenCalledWith("Connecting to Google Calendar...");
    expect(console.log).toHaveBeenCalledWith("Polling attempt 1/30...");
    expect(console.log).toHaveBeenCalledWith("✅ Google Calendar connected successfully!");
    expect(calls.status).toBe(1);
    expect(store.getState().googleConnected).toBe(true);
  });

  it("fetches a range once while it holds its events, and again for another range", async () => {
    const { store, calls } = await linked();
    await store.operations.fetchGoogleEvents(weekStart, weekEnd);
    expect(store.getState().googleEvents).toEqual([
      {
        id: expect.any(String),
        title: "Reunião",
        start: new Date("2026-12-16T16:00:00.000Z"),
        end: new Date("2026-12-16T17:00:00.000Z"),
        type: "Google Calendar",
        color: "#4285f4",
        status: "Completed",
        isGoogleEvent: true,
      },
    ]);
    expect(store.getState()).toMatchObject({ hasLoadedGoogle: true, isLoadingGoogle: false });

    await store.operations.fetchGoogleEvents(new Date(weekStart), new Date(weekEnd));
    expect(calls.events).toBe(1);
    await store.operations.fetchGoogleEvents(nextWeekStart, nextWeekEnd);
    expect(calls.events).toBe(2);
    // An empty list is fetched again even for the same range.
    store.operations.setGoogleEvents([]);
    await store.operations.fetchGoogleEvents(nextWeekStart, nextWeekEnd);
    expect(calls.events).toBe(3);
  });

  it("keeps the link and the events when a fetch fails for another reason", async () => {
    const { store, failNext } = await linked();
    await store.operations.fetchGoogleEvents(weekStart, weekEnd);
    vi.spyOn(console, "error").mockImplementation(() => {});
    failNext.events = 1;
    await store.operations.fetchGoogleEvents(nextWeekStart, nextWeekEnd);
    expect(store.getState()).toMatchObject({
      googleConnected: true,
      googleError: "Failed to fetch Google Calendar events",
    });
    expect(store.getState().googleEvents).toHaveLength(1);
  });

  it("turns to not connected when Google refuses the grant", async () => {
    const { store, calls } = await linked();
    await store.operations.fetchGoogleEvents(weekStart, weekEnd);
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await controlGoogle({ grant_revoked: true });
    try {
      await store.operations.fetchGoogleEvents(nextWeekStart, nextWeekEnd);
    } finally {
      await controlGoogle({ grant_revoked: false });
    }
    expect(store.getState()).toMatchObject({
      googleConnected: false,
      googleEvents: [],
      googleError: GOOGLE_REAUTH_MESSAGE,
      hasLoadedGoogle: true,
    });
    expect(logged).toHaveBeenCalledWith(
      "Error fetching Google Calendar events:",
      expect.anything(),
    );
    // The remembered range was forgotten: the first week is asked for again.
    await store.operations.fetchGoogleEvents(weekStart, weekEnd);
    expect(calls.events).toBe(3);
  });

  it("unlinks and forgets the events", async () => {
    const { store } = await linked();
    await store.operations.fetchGoogleEvents(weekStart, weekEnd);
    await store.operations.disconnectGoogle();
    expect(store.getState()).toMatchObject({ googleConnected: false, googleEvents: [] });
    await store.operations.checkGoogleConnectionStatus();
    expect(store.getState().googleConnected).toBe(false);
  });

  it("polls exactly 30 times, 2 s apart, when the user never finishes the consent", async () => {
    const { store, calls } = await plannerFor(async () => {});
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    try {
      await store.operations.connectGoogle();
      await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS - 1);
      expect(calls.status).toBe(0);
      await vi.advanceTimersByTimeAsync(1 + GOOGLE_POLL_INTERVAL_MS * (GOOGLE_POLL_ATTEMPTS + 5));
      await vi.waitFor(() =>
        expect(console.log).toHaveBeenCalledWith(
          "⏱️ Polling timeout: Connection not detected within 1 minute",
        ),
      );
    } finally {
      vi.useRealTimers();
    }
    expect(calls.status).toBe(GOOGLE_POLL_ATTEMPTS);
    expect(console.log).toHaveBeenCalledWith("Polling attempt 30/30...");
    expect(store.getState().googleConnected).toBe(false);
  });

  it("reports a link flow that cannot start, and starts no polling", async () => {
    const { store, calls } = await plannerFor(async () => {
      throw new Error("no browser");
    });
    vi.spyOn(console, "error").mockImplementation(() => {});
    await store.operations.connectGoogle();
    expect(store.getState().googleError).toBe("Failed to connect Google Calendar");
    expect(console.error).toHaveBeenCalledWith(
      "Error connecting Google Calendar:",
      expect.any(Error),
    );
    expect(calls.status).toBe(0);
  });

  describe("when the user signs out during a poll", () => {
    it("drops a link answer that arrives after the sign-out: the next user starts unlinked", async () => {
      const ana = await signedInSession(server().url);
      const bia = await signedInSession(server().url);
      const real = plannerServicesFor(ana.client);
      // The first status answer (Ana's: linked) is held until Bia has signed in.
      let arrived!: () => void;
      const answered = new Promise<void>((done) => (arrived = done));
      let release!: () => void;
      const held = new Promise<void>((done) => (release = done));
      const { services, calls } = countingServices({
        ...real,
        calendar: {
          ...real.calendar,
          getConnectionStatus: async () => {
            const status = await real.calendar.getConnectionStatus();
            arrived();
            await held;
            return status;
          },
        },
      });
      const store = createPlannerStore(services);
      vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
      try {
        await store.operations.connectGoogle();
        await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS);
        await answered;
        await signOutThenIn(ana, bia, store);
        release();
        await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS * (GOOGLE_POLL_ATTEMPTS + 5));
      } finally {
        vi.useRealTimers();
      }
      expect(calls.status).toBe(1);
      expect(store.getState().googleConnected).toBe(false);
      expect(console.log).not.toHaveBeenCalledWith("✅ Google Calendar connected successfully!");
      // Bia's own status, asked afresh, agrees.
      await store.operations.checkGoogleConnectionStatus();
      expect(store.getState().googleConnected).toBe(false);
    });

    it("asks nothing more once the next user is signed in", async () => {
      const ana = await signedInSession(server().url);
      const bia = await signedInSession(server().url);
      const { services, calls } = countingServices({
        ...plannerServicesFor(ana.client),
        openUrl: async () => {},
      });
      const store = createPlannerStore(services);
      vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
      try {
        await store.operations.connectGoogle();
        await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS);
        await vi.waitFor(() => expect(calls.status).toBe(1));
        await signOutThenIn(ana, bia, store);
        await vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS * (GOOGLE_POLL_ATTEMPTS + 5));
      } finally {
        vi.useRealTimers();
      }
      expect(calls.status).toBe(1);
      expect(console.log).not.toHaveBeenCalledWith("Polling attempt 2/30...");
      expect(store.getState().googleConnected).toBe(false);
    });
  });
});
