// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { AT, ID } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { createSeriesService, type SeriesService } from "./series-service";

let h: ClientHarness;
let service: SeriesService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createSeriesService(h.client);
});
afterEach(() => h.close());

const series = {
  id: ID,
  title: "Tomar remédio",
  rule: "FREQ=WEEKLY;BYDAY=MO,WE",
  startDate: "2026-12-21",
  time: "09:00",
  timeZone: "America/Sao_Paulo",
  group: "Saúde",
  categoryId: null,
  type: "standard",
  estimate: 15,
  comment: null,
  createdAt: AT,
  updatedAt: AT,
};
const fresh = {
  title: "Tomar remédio",
  rule: "FREQ=WEEKLY;BYDAY=MO,WE",
  startDate: "2026-12-21",
  time: "09:00",
};

describe("SeriesService requests", () => {
  it.each<[string, RequestCase<SeriesService>]>([
    [
      "creating",
      {
        call: (s) => s.create(fresh),
        method: "POST",
        url: "/series",
        body: fresh,
        reply: { status: 201, body: series },
        result: series,
      },
    ],
    [
      "listing",
      {
        call: (s) => s.list(),
        method: "GET",
        url: "/series",
        reply: { status: 200, body: [series] },
        result: [series],
      },
    ],
    [
      "changing the occurrences from one on",
      {
        call: (s) => s.update(ID, "following", "2026-12-28", { time: "08:30" }),
        method: "PUT",
        url: `/series/${ID}`,
        body: { time: "08:30", scope: "following", occurrenceDate: "2026-12-28" },
        reply: { status: 200, body: { series, tasks: [{ id: "t1" }] } },
        result: { series, tasks: [{ id: "t1" }] },
      },
    ],
    [
      "changing all, with no occurrence named",
      {
        call: (s) => s.update(ID, "all", null, { title: "Remédio" }),
        method: "PUT",
        url: `/series/${ID}`,
        body: { title: "Remédio", scope: "all" },
        reply: { status: 200, body: { series, tasks: [] } },
      },
    ],
    [
      "deleting one occurrence",
      {
        call: (s) => s.remove(ID, "this", "2026-12-23"),
        method: "DELETE",
        url: `/series/${ID}?scope=this&occurrenceDate=2026-12-23`,
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "deleting a series whose id needs escaping",
      {
        call: (s) => s.remove("a/b", "all", null),
        method: "DELETE",
        url: "/series/a%2Fb?scope=all",
        reply: { status: 204 },
        result: undefined,
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });

  it("passes the server's refusal on with its Portuguese message", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const message = "A regra de repetição não é válida.";
    h.stub.on("POST", "/series", { status: 400, body: { message, code: "INVALID_RULE" } });
    await expect(service.create({ ...fresh, rule: "FREQ=SOMETIMES" })).rejects.toMatchObject({
      status: 400,
      message,
    });
    vi.restoreAllMocks();
  });
});
