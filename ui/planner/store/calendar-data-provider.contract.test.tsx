import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import type { UserData } from "@/api/client/native-auth-bridge";
import { createScheduleService } from "@/api/services/schedule-service";
import { AuthContext } from "@/foundation/auth/auth-context";
import { ServicesProvider } from "@/foundation/services/services-provider";
import type { Services } from "@/foundation/services/services";
import { authValue } from "@/foundation/testing/session-providers";
import { ToastProvider } from "@/foundation/toast/toast-provider";
import { useToast } from "@/foundation/toast/use-toast";
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { CalendarDataProvider } from "./calendar-data-provider";
import { plannerServicesFor } from "./planner-test-services";
import { runOptimistic } from "./run-optimistic";
import { useCalendarData, useCalendarDataOperations } from "./use-calendar-data";
import { useCalendarItems } from "./use-calendar-items";

const server = realServerForThisFile();

const ana: UserData = { id: "u-1", name: "Ana", email: "ana@velmirano.test" };

function providers(services: Services, user: UserData | null) {
  return function Providers({ children }: { children: ReactNode }) {
    return (
      <ToastProvider>
        <AuthContext.Provider value={authValue({ user })}>
          <ServicesProvider services={services}>
            <CalendarDataProvider>{children}</CalendarDataProvider>
          </ServicesProvider>
        </AuthContext.Provider>
      </ToastProvider>
    );
  };
}

function usePlanner() {
  return { data: useCalendarData(), items: useCalendarItems(), toast: useToast() };
}

async function seededSession() {
  const session = await signedInSession(server().url);
  const schedules = createScheduleService(session.client);
  const lunch = await schedules.createSchedule({
    title: "Almoço",
    startTime: "2026-03-10T15:00:00.000Z",
    endTime: "2026-03-10T16:00:00.000Z",
  });
  return { session, schedules, lunch, services: plannerServicesFor(session.client) };
}

describe("CalendarDataProvider", () => {
  it("refuses to be read outside its provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useCalendarData())).toThrow(
      "useCalendarData must be used within a CalendarDataProvider",
    );
    vi.restoreAllMocks();
  });

  it("keeps the calendar items while unrelated state changes", async () => {
    const { services } = await seededSession();
    const { result } = renderHook(usePlanner, { wrapper: providers(services, ana) });
    await act(() => result.current.data.ensureLoaded());
    const before = result.current.items;
    expect(before.map((item) => item.title)).toEqual(["Almoço"]);

    act(() => result.current.data.setGoogleConnected(true));
    expect(result.current.items).toBe(before);
    act(() => result.current.data.applyStandaloneSchedulePatch(before[0].id, { title: "Jantar" }));
    expect(result.current.items).not.toBe(before);
    expect(result.current.items[0].title).toBe("Jantar");
  });

  it("does not re-render a component that only acts", async () => {
    const { services } = await seededSession();
    let renders = 0;
    function Actor() {
      renders++;
      const { refetchSchedulesWithoutTasks } = useCalendarDataOperations();
      return <button onClick={() => void refetchSchedulesWithoutTasks()}>Recarregar</button>;
    }
    function Reader() {
      const { schedulesWithoutTasks } = useCalendarData();
      return <p>{schedulesWithoutTasks.length} eventos</p>;
    }
    render(
      <>
        <Actor />
        <Reader />
      </>,
      { wrapper: providers(services, ana) },
    );
    act(() => screen.getByRole("button", { name: "Recarregar" }).click());
    await screen.findByText("1 eventos");
    expect(renders).toBe(1);
  });

  describe("a change the backend refuses", () => {
    it("is undone, announced and followed by a reload", async () => {
      const { services, schedules, lunch } = await seededSession();
      const { result } = renderHook(usePlanner, { wrapper: providers(services, ana) });
      await act(() => result.current.data.ensureLoaded());
      const logged = vi.spyOn(console, "error").mockImplementation(() => {});
      const reload = vi.fn(() => result.current.data.refetchSchedulesWithoutTasks());
      const moved = "2026-03-10T18:00:00.000Z";

      let outcome: unknown = "pending";
      await act(async () => {
        const { data, toast } = result.current;
        outcome = await runOptimistic({
          apply: () => data.applyStandaloneSchedulePatch(lunch.id, { startDate: moved }),
          // Another window deleted it meanwhile, so the backend answers 404.
          request: async () => {
            await schedules.deleteSchedule(lunch.id);
            await schedules.updateScheduleDates(lunch.id, { startDate: moved });
          },
          revert: () => data.applyStandaloneSchedulePatch(lunch.id, { startDate: lunch.startDate }),
          showError: toast.showError,
          errorMessage: "Não foi possível mover o evento.",
          refetchOnFailure: reload,
        });
      });

      expect(outcome).toBeNull();
      expect(await screen.findByRole("alert")).toHaveTextContent(
        "Não foi possível mover o evento.",
      );
      expect(reload).toHaveBeenCalledOnce();
      await waitFor(() => expect(result.current.data.schedulesWithoutTasks).toEqual([]));
      expect(logged).toHaveBeenCalledWith("Não foi possível mover o evento.", expect.any(Error));
      logged.mockRestore();
    });

    it("hands a successful result on, to replace a temporary id", async () => {
      const { services, schedules, lunch } = await seededSession();
      const { result } = renderHook(usePlanner, { wrapper: providers(services, ana) });
      await act(() => result.current.data.ensureLoaded());
      const temp = { ...lunch, id: "temp-0f3c", title: "Café" };
      await act(async () => {
        const { data, toast } = result.current;
        await runOptimistic({
          apply: () => data.addStandaloneSchedule(temp),
          request: () =>
            schedules.createSchedule({
              title: "Café",
              startTime: temp.startDate,
              endTime: temp.endDate,
            }),
          onSuccess: (created) => {
            data.removeStandaloneSchedule(temp.id);
            data.addStandaloneSchedule(created);
          },
          revert: () => data.removeStandaloneSchedule(temp.id),
          showError: toast.showError,
          errorMessage: "Não foi possível criar o evento.",
        });
      });
      const titles = result.current.data.schedulesWithoutTasks.map((item) => item.title);
      expect(titles).toEqual(["Almoço", "Café"]);
      expect(result.current.data.schedulesWithoutTasks[1].id).not.toMatch(/^temp-/);
    });

    it("shows at most three notices: a fourth within 4 s drops the first", async () => {
      const { services } = await seededSession();
      const { result } = renderHook(usePlanner, { wrapper: providers(services, ana) });
      const logged = vi.spyOn(console, "error").mockImplementation(() => {});
      for (const n of [1, 2, 3, 4]) {
        await act(() =>
          runOptimistic({
            apply: () => {},
            request: () => Promise.reject(new Error("refused")),
            revert: () => {},
            showError: result.current.toast.showError,
            errorMessage: `Não foi possível salvar ${n}.`,
          }),
        );
      }
      const shown = screen.getAllByRole("alert").map((notice) => notice.textContent);
      expect(shown).toEqual([
        "Não foi possível salvar 2.",
        "Não foi possível salvar 3.",
        "Não foi possível salvar 4.",
      ]);
      logged.mockRestore();
    });
  });

  it("clears everything when nobody is signed in, and loads anew for the next user", async () => {
    const first = await seededSession();
    let current: { services: Services; user: UserData | null } = {
      services: first.services,
      user: ana,
    };
    // One provider for the window's life; only the sign-in state around it changes.
    function Switchable({ children }: { children: ReactNode }) {
      return (
        <ToastProvider>
          <AuthContext.Provider value={authValue({ user: current.user })}>
            <ServicesProvider services={current.services}>
              <CalendarDataProvider>{children}</CalendarDataProvider>
            </ServicesProvider>
          </AuthContext.Provider>
        </ToastProvider>
      );
    }
    const { result, rerender } = renderHook(usePlanner, { wrapper: Switchable });
    await act(() => result.current.data.ensureLoaded());
    expect(result.current.items).toHaveLength(1);

    // The next user signs in on the same client, as the window's one apiClient would.
    const second = await signedInSession(server().url);
    first.session.client.setAccessToken((await second.bridge.getAuthData())?.token ?? null);
    current = { ...current, user: null };
    rerender();
    expect(result.current.data).toMatchObject({
      tasks: [],
      schedulesWithoutTasks: [],
      categories: [],
      hasLoadedTasks: false,
      hasLoadedGoogle: false,
      googleConnected: false,
    });
    expect(result.current.items).toEqual([]);

    current = { ...current, user: { ...ana, id: "u-2" } };
    rerender();
    await act(() => result.current.data.ensureLoaded());
    expect(result.current.data.hasLoadedTasks).toBe(true);
    expect(result.current.items).toEqual([]);
  });
});
