import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { AuthContext } from "@/foundation/auth/auth-context";
import { ServicesProvider } from "@/foundation/services/services-provider";
import { authValue } from "@/foundation/testing/session-providers";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { CalendarDataProvider } from "./calendar-data-provider";
import { GOOGLE_POLL_INTERVAL_MS } from "./planner-store";
import { countingServices, plannerServicesFor } from "./planner-test-services";
import { useGoogleCalendar } from "./use-google-calendar";

const server = realServerForThisFile({ fakeGoogle: true });

const weekStart = new Date("2026-12-14T03:00:00.000Z");
const weekEnd = new Date("2026-12-21T03:00:00.000Z");
const nextWeekEnd = new Date("2026-12-28T03:00:00.000Z");

const reuniao = {
  id: "g-1",
  summary: "Reunião",
  start: { dateTime: "2026-12-16T13:00:00-03:00" },
  end: { dateTime: "2026-12-16T14:00:00-03:00" },
};

async function setCalendars(calendars: object) {
  const reply = await fetch(`${server().googleUrl}/_control`, {
    method: "POST",
    body: JSON.stringify({ calendars }),
  });
  if (!reply.ok) throw new Error(`fake Google refused its calendars: ${reply.status}`);
}

describe("useGoogleCalendar against a fake Google", () => {
  beforeAll(() => setCalendars({ "ana@example.com": { primary: true, events: [reuniao] } }));
  beforeEach(() => vi.spyOn(console, "log").mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it("loads the status on mount, fetches the visible week once linked, and again only for a new week", async () => {
    const session = await signedInSession(server().url);
    const { services, calls } = countingServices(plannerServicesFor(session.client));
    const wrapper = ({ children }: { children: ReactNode }) => (
      <AuthContext.Provider value={authValue({ user: { id: "u", name: "Ana", email: "a@b.c" } })}>
        <ServicesProvider services={services}>
          <CalendarDataProvider>{children}</CalendarDataProvider>
        </ServicesProvider>
      </AuthContext.Provider>
    );
    const { result, rerender } = renderHook(({ start, end }) => useGoogleCalendar(start, end), {
      wrapper,
      initialProps: { start: weekStart, end: weekEnd },
    });
    await waitFor(() => expect(calls.status).toBe(1));
    expect(result.current.isConnected).toBe(false);
    expect(calls.events).toBe(0);

    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    try {
      await act(() => result.current.connectGoogle());
      await act(() => vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS));
    } finally {
      vi.useRealTimers();
    }
    await waitFor(() => expect(result.current.googleEvents).toHaveLength(1));
    expect(result.current).toMatchObject({ isConnected: true, isLoading: false, error: null });
    expect(calls.events).toBe(1);

    // The same week given again as new objects is not asked again.
    rerender({ start: new Date(weekStart), end: new Date(weekEnd) });
    expect(calls.events).toBe(1);

    rerender({ start: weekStart, end: nextWeekEnd });
    await waitFor(() => expect(calls.events).toBe(2));
  });

  it("asks again for the week it holds when told the shown calendars changed", async () => {
    const session = await signedInSession(server().url);
    const { services, calls } = countingServices(plannerServicesFor(session.client));
    const wrapper = ({ children }: { children: ReactNode }) => (
      <AuthContext.Provider value={authValue({ user: { id: "u", name: "Ana", email: "a@b.c" } })}>
        <ServicesProvider services={services}>
          <CalendarDataProvider>{children}</CalendarDataProvider>
        </ServicesProvider>
      </AuthContext.Provider>
    );
    const { result } = renderHook(() => useGoogleCalendar(weekStart, weekEnd), { wrapper });
    await waitFor(() => expect(calls.status).toBe(1));
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    try {
      await act(() => result.current.connectGoogle());
      await act(() => vi.advanceTimersByTimeAsync(GOOGLE_POLL_INTERVAL_MS));
    } finally {
      vi.useRealTimers();
    }
    await waitFor(() => expect(result.current.googleEvents).toHaveLength(1));

    // Another calendar now holds the week's only event, as after a change of the selection.
    await setCalendars({
      "trabalho@example.com": {
        events: [{ ...reuniao, id: "g-2", summary: "Planejamento" }],
      },
    });
    try {
      await act(() => result.current.refreshEventsForCurrentRange());
      expect(calls.events).toBe(2);
      expect(result.current.googleEvents.map((event) => event.title)).toEqual(["Planejamento"]);
    } finally {
      await setCalendars({ "ana@example.com": { primary: true, events: [reuniao] } });
    }
  });
});
