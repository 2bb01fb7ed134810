import { spokenItemName, type SpokenItem } from "./spoken-item-name";

const ZONE = "America/Sao_Paulo";
// São Paulo keeps UTC-3 all year, so these instants read as the wall times below.
const at = (local: string) => new Date(`${local}:00.000-03:00`);

const task = (title: string, from: string, to: string, extra: Partial<SpokenItem> = {}) => ({
  title,
  start: at(from),
  end: at(to),
  type: "Trabalho",
  status: "ToDo" as const,
  taskType: "standard" as const,
  ...extra,
});

describe("the name a screen reader speaks for an entry", () => {
  it.each<[string, SpokenItem, string]>([
    [
      "a task on a Wednesday afternoon",
      task("Reunião de equipe", "2026-12-16T14:00", "2026-12-16T15:30"),
      "Reunião de equipe, quarta, 14:00 a 15:30, Trabalho",
    ],
    [
      "a Saturday morning task in another category",
      task("Feira", "2026-12-19T08:05", "2026-12-19T09:00", { type: "Casa" }),
      "Feira, sábado, 08:05 a 09:00, Casa",
    ],
    [
      "a completed task",
      task("Relatório", "2026-12-14T09:00", "2026-12-14T10:00", { status: "Completed" }),
      "Relatório, segunda, 09:00 a 10:00, Trabalho, concluída",
    ],
    [
      "an entry that runs past midnight",
      task("Plantão", "2026-12-18T23:00", "2026-12-19T01:00"),
      "Plantão, sexta, 23:00 a sábado, 01:00, Trabalho",
    ],
    [
      "a Google event",
      task("Dentista", "2026-12-15T10:00", "2026-12-15T11:00", {
        type: "Google Calendar",
        taskType: undefined,
        isGoogleEvent: true,
      }),
      "Dentista, terça, 10:00 a 11:00, Google Agenda",
    ],
    [
      "a cancelled standalone event",
      task("Aula", "2026-12-17T19:00", "2026-12-17T20:00", {
        type: "Estudo",
        taskType: undefined,
        isCanceled: true,
      }),
      "Aula, quinta, 19:00 a 20:00, Estudo, cancelado",
    ],
    [
      "an entry without a category",
      task("Almoço", "2026-12-20T12:00", "2026-12-20T13:00", { type: "" }),
      "Almoço, domingo, 12:00 a 13:00",
    ],
  ])("says %s", (_, item, spoken) => {
    expect(spokenItemName(item, { timeZone: ZONE })).toBe(spoken);
  });

  it("reads the wall clock of the zone it is given", () => {
    const item = task("Chamada", "2026-12-16T23:30", "2026-12-16T23:45");
    expect(spokenItemName(item, { timeZone: "Europe/Lisbon" })).toBe(
      "Chamada, quinta, 02:30 a 02:45, Trabalho",
    );
  });
});
