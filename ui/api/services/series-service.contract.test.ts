// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createSeriesService } from "./series-service";
import { createTaskService } from "./task-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

/** The local date `days` from now, "YYYY-MM-DD": room on both sides whatever the hour. */
function localDate(days: number) {
  const day = new Date();
  day.setDate(day.getDate() + days);
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

async function signedIn() {
  const session = await signedInSession(server().url);
  return {
    series: createSeriesService(session.client),
    tasks: createTaskService(session.client, () => null),
  };
}

describe("SeriesService against the real server", () => {
  it("creates a daily series whose occurrences are tasks, then changes and deletes by scope", async () => {
    const { series, tasks } = await signedIn();
    const start = localDate(2);
    const created = await series.create({
      title: "Alongar",
      rule: "FREQ=DAILY;COUNT=5",
      startDate: start,
      time: "07:00",
      estimate: 10,
      group: "Saúde",
    });
    expect(created).toMatchObject({ title: "Alongar", startDate: start, time: "07:00" });
    expect(await series.list()).toEqual([created]);

    const mine = async () =>
      (await tasks.getTasksWithSchedules())
        .filter((task) => task.seriesId === created.id)
        .sort((a, b) => String(a.occurrenceDate).localeCompare(String(b.occurrenceDate)));
    const occurrences = await mine();
    expect(occurrences.map((task) => task.occurrenceDate)).toEqual(
      [0, 1, 2, 3, 4].map((n) => localDate(2 + n)),
    );

    const changed = await series.update(created.id, "this", localDate(3), { title: "Alongar bem" });
    expect(changed.tasks.map((task) => task.id)).toEqual([occurrences[1].id]);
    expect((await mine()).map((task) => task.title)).toEqual([
      "Alongar",
      "Alongar bem",
      "Alongar",
      "Alongar",
      "Alongar",
    ]);

    await series.remove(created.id, "this", localDate(2));
    expect((await mine()).map((task) => task.occurrenceDate)).toEqual(
      [1, 2, 3, 4].map((n) => localDate(2 + n)),
    );

    await series.remove(created.id, "all", null);
    expect(await mine()).toEqual([]);
  });

  it("passes the server's refusal of a rule on in Portuguese", async () => {
    const { series } = await signedIn();
    await expect(
      series.create({ title: "x", rule: "FREQ=SOMETIMES", startDate: localDate(1) }),
    ).rejects.toMatchObject({ status: 400, message: "A regra de repetição não é válida." });
  });
});
