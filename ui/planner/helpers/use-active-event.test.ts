import { act, renderHook } from "@testing-library/react";
import type { CalendarItem } from "../store/calendar-item";
import { findActiveEvent, startNoticeBody } from "./active-event";
import { useActiveEvent } from "./use-active-event";

const at = (hours: number, minutes = 0) => new Date(2026, 2, 10, hours, minutes);

function item(
  id: string,
  start: Date,
  end: Date,
  changes: Partial<CalendarItem> = {},
): CalendarItem {
  return { id, title: id, start, end, type: "Geral", status: "ToDo", ...changes };
}

describe("findActiveEvent", () => {
  it.each([
    ["a to-do task in its slot", [item("a", at(9), at(10))], at(9, 15), ["a", 45, 25]],
    [
      "an entry without status",
      [item("s", at(9), at(10), { status: undefined as never })],
      at(9, 30),
      ["s", 30, 50],
    ],
    [
      "the first of two in list order",
      [item("a", at(9), at(10)), item("b", at(9), at(11))],
      at(9, 30),
      ["a", 30, 50],
    ],
    ["both bounds included (start)", [item("a", at(9), at(10))], at(9), ["a", 60, 0]],
    ["both bounds included (end)", [item("a", at(9), at(10))], at(10), ["a", 0, 100]],
    [
      "rounded to whole minutes and per cent",
      [item("a", at(9), at(9, 3))],
      new Date(2026, 2, 10, 9, 1, 0),
      ["a", 2, 33],
    ],
  ])("picks %s", (_case, items, now, [id, remaining, progress]) => {
    expect(findActiveEvent(items, now)).toEqual({
      event: expect.objectContaining({ id }),
      timeRemaining: remaining,
      progress,
    });
  });

  it.each([
    ["a Google event", item("g", at(9), at(10), { status: "Completed", isGoogleEvent: true })],
    ["a completed task", item("t", at(9), at(10), { status: "Completed", taskType: "standard" })],
    ["an entry that has not started", item("later", at(11), at(12))],
  ])("never picks %s", (_case, entry) => {
    expect(findActiveEvent([entry], at(9, 30))).toBeNull();
  });

  it("writes the start as a 24-hour pt-BR time", () => {
    expect(startNoticeBody(at(14, 5))).toBe("Agora às 14:05");
    expect(startNoticeBody(at(0, 0))).toBe("Agora às 00:00");
  });
});

describe("useActiveEvent", () => {
  beforeEach(() => vi.useFakeTimers({ now: at(9, 50) }));
  afterEach(() => vi.useRealTimers());

  const items = [item("Planejamento", at(9), at(10)), item("Revisão", at(10), at(10, 30))];

  function track(list: CalendarItem[]) {
    const notify = vi.fn(async () => {});
    const hook = renderHook(
      ({ list: current }) => useActiveEvent(current, { notifier: { notify } }),
      {
        initialProps: { list },
      },
    );
    return { notify, ...hook };
  }

  it("does not announce the entry already running, and announces the next one once", async () => {
    const { notify, result } = track(items);
    expect(result.current?.event.id).toBe("Planejamento");
    expect(notify).not.toHaveBeenCalled();

    await act(() => vi.advanceTimersByTimeAsync(10 * 60_000 + 10_000));
    expect(result.current).toMatchObject({ event: { id: "Revisão" }, timeRemaining: 30 });
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(notify).toHaveBeenCalledOnce();
    expect(notify).toHaveBeenCalledWith("Revisão", "Agora às 10:00");
  });

  it("re-evaluates at once when the list changes", () => {
    const { notify, result, rerender } = track(items);
    rerender({ list: [item("Chamada", at(9, 45), at(10))] });
    expect(result.current?.event.id).toBe("Chamada");
    expect(notify).toHaveBeenCalledWith("Chamada", "Agora às 09:45");
  });

  it("updates the countdown every 10 s and stops when the view goes away", async () => {
    const { result, unmount } = track(items);
    expect(result.current?.timeRemaining).toBe(10);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(result.current?.timeRemaining).toBe(9);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("settles when the caller rebuilds an equal list on every render", () => {
    const notify = vi.fn(async () => {});
    const { result } = renderHook(() =>
      useActiveEvent(
        items.map((entry) => ({ ...entry })),
        { notifier: { notify } },
      ),
    );
    expect(result.current?.event.id).toBe("Planejamento");
    expect(notify).not.toHaveBeenCalled();
  });
});
