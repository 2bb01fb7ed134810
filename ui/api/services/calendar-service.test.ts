// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { AT } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { createCalendarService, type CalendarService } from "./calendar-service";

let h: ClientHarness;
let service: CalendarService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createCalendarService(h.client);
});
afterEach(() => h.close());

const event = { id: "g1", title: "Dentista", startDate: AT, endDate: AT, htmlLink: "kept" };
const ENCODED_AT = "2026-03-01T10%3A00%3A00.000Z";

describe("CalendarService requests", () => {
  it.each<[string, RequestCase<CalendarService>]>([
    [
      "connecting",
      {
        call: (s) => s.connectGoogle(),
        method: "GET",
        url: "/schedules/google/connect",
        reply: { status: 200, body: { authUrl: "https://accounts.google.com/x" } },
        result: { authUrl: "https://accounts.google.com/x" },
      },
    ],
    [
      "status",
      {
        call: (s) => s.getConnectionStatus(),
        method: "GET",
        url: "/schedules/google/status",
        reply: { status: 200, body: { isConnected: true } },
        result: { isConnected: true },
      },
    ],
    [
      "events in a range, kept as received",
      {
        call: (s) => s.getGoogleEvents(AT, AT),
        method: "GET",
        url: `/schedules/google?startDate=${ENCODED_AT}&endDate=${ENCODED_AT}`,
        reply: { status: 200, body: [event] },
        result: [event],
      },
    ],
    [
      "events from a start",
      {
        call: (s) => s.getGoogleEvents(AT),
        method: "GET",
        url: `/schedules/google?startDate=${ENCODED_AT}`,
        reply: { status: 200, body: [] },
      },
    ],
    [
      "events unbounded",
      {
        call: (s) => s.getGoogleEvents(),
        method: "GET",
        url: "/schedules/google",
        reply: { status: 200, body: [] },
      },
    ],
    [
      "calendars",
      {
        call: (s) => s.listAvailableCalendars(),
        method: "GET",
        url: "/schedules/google/calendars",
        reply: { status: 200, body: [{ id: "a", name: "Casa", isSelected: true }] },
        result: [{ id: "a", name: "Casa", isSelected: true }],
      },
    ],
    [
      "selecting none",
      {
        call: (s) => s.updateSelectedCalendars([]),
        method: "PUT",
        url: "/schedules/google/calendars",
        body: { calendarIds: [] },
        reply: { status: 200, body: { ok: true } },
      },
    ],
    [
      "selected",
      {
        call: (s) => s.getSelectedCalendars(),
        method: "GET",
        url: "/schedules/google/calendars/selected",
        reply: { status: 200, body: ["a"] },
        result: ["a"],
      },
    ],
    [
      "disconnecting",
      {
        call: (s) => s.disconnectGoogle(),
        method: "DELETE",
        url: "/schedules/google/disconnect",
        reply: { status: 200, body: { ok: true } },
        result: undefined,
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });

  it("passes a lapsed authorisation on with its code, without logging it as its own", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    h.stub.on("GET", "/schedules/google", {
      status: 403,
      body: { message: "Reconecte sua conta Google", code: "GOOGLE_REAUTH_REQUIRED" },
    });

    await expect(service.getGoogleEvents(AT, AT)).rejects.toMatchObject({
      status: 403,
      code: "GOOGLE_REAUTH_REQUIRED",
    });
    expect(error.mock.calls.map((call) => call[0])).toEqual(["Response error:"]);
    vi.restoreAllMocks();
  });
});
