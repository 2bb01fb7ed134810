// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createCalendarService } from "./calendar-service";

const server = realServerForThisFile({ fakeGoogle: true });

const weekStart = "2026-03-02T03:00:00.000Z";
const weekEnd = "2026-03-09T03:00:00.000Z";

describe("CalendarService against the real server and a fake Google", () => {
  it("links the calendar through the browser, reads it and unlinks it", async () => {
    const session = await signedInSession(server().url);
    const calendar = createCalendarService(session.client);

    expect(await calendar.getConnectionStatus()).toMatchObject({ isConnected: false });

    const { authUrl } = await calendar.connectGoogle();
    await (await fetch(authUrl)).text(); // the browser goes through the consent
    expect(await calendar.getConnectionStatus()).toMatchObject({ isConnected: true });

    const calendars = await calendar.listAvailableCalendars();
    expect(Array.isArray(calendars)).toBe(true);
    expect(Array.isArray(await calendar.getGoogleEvents(weekStart, weekEnd))).toBe(true);
    await calendar.updateSelectedCalendars([]);
    await calendar.getSelectedCalendars();

    await calendar.disconnectGoogle();
    expect(await calendar.getConnectionStatus()).toMatchObject({ isConnected: false });
  });
});
