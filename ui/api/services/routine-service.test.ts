// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { AT, ID, routine } from "@/test/fixtures";
import { runRequestCase, type RequestCase } from "@/test/service-cases";
import { ValidationError } from "../records/validation-error";
import { createRoutineService, type RoutineService } from "./routine-service";

let h: ClientHarness;
let service: RoutineService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createRoutineService(h.client);
});
afterEach(() => h.close());

const lunch = { name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" as const };
const mapping = {
  id: ID,
  userId: ID,
  groupName: "Casa",
  routineId: ID,
  createdAt: AT,
  updatedAt: AT,
};

describe("RoutineService requests", () => {
  it.each<[string, RequestCase<RoutineService>]>([
    [
      "listing",
      {
        call: (s) => s.list(),
        method: "GET",
        url: "/user/routines",
        reply: { status: 200, body: [routine] },
        result: [routine],
      },
    ],
    [
      "creating",
      {
        call: (s) => s.create(lunch),
        method: "POST",
        url: "/user/routines",
        body: lunch,
        reply: { status: 201, body: routine },
        result: routine,
      },
    ],
    [
      "updating",
      {
        call: (s) => s.update(ID, lunch),
        method: "PATCH",
        url: `/user/routines/${ID}`,
        body: lunch,
        reply: { status: 200, body: routine },
        result: routine,
      },
    ],
    [
      "removing",
      {
        call: (s) => s.remove(ID),
        method: "DELETE",
        url: `/user/routines/${ID}`,
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "mappings",
      {
        call: (s) => s.listMappings(),
        method: "GET",
        url: "/user/group-routine-mappings",
        reply: { status: 200, body: [{ ...mapping, routine }] },
        result: [{ ...mapping, routine }],
      },
    ],
    [
      "mapping",
      {
        call: (s) => s.setMapping("Casa", ID),
        method: "POST",
        url: "/user/group-routine-mappings",
        body: { groupName: "Casa", routineId: ID },
        reply: { status: 201, body: mapping },
        result: mapping,
      },
    ],
    [
      "unmapping a name with a space and an ampersand",
      {
        call: (s) => s.removeMapping("Casa & Lar"),
        method: "DELETE",
        url: "/user/group-routine-mappings/Casa%20%26%20Lar",
        reply: { status: 204 },
        result: undefined,
      },
    ],
    [
      "completing the onboarding",
      {
        call: (s) =>
          s.completeOnboarding({
            dayStartTime: "07:00",
            dayEndTime: "",
            routines: [lunch],
            skipped: false,
          }),
        method: "POST",
        url: "/user/onboarding/complete",
        body: { dayStartTime: "07:00", routines: [lunch], skipped: false },
        reply: {
          status: 200,
          body: { startTime: "07:00", endTime: null, onboardingCompletedAt: AT, more: 1 },
        },
        result: { startTime: "07:00", endTime: null, onboardingCompletedAt: AT, more: 1 },
      },
    ],
  ])("%s", async (_name, c) => {
    await runRequestCase(h, service, c);
  });
});

describe("RoutineService failures", () => {
  it("passes the backend's error on unchanged, without logging it as its own", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    h.stub.on("POST", "/user/routines", { status: 400, body: { message: "Horário inválido" } });

    await expect(service.create(lunch)).rejects.toMatchObject({
      status: 400,
      message: "Horário inválido",
    });
    expect(error.mock.calls.map((call) => call[0])).toEqual(["Response error:"]);
    vi.restoreAllMocks();
  });

  it("fails on a routine of an unknown kind", async () => {
    h.stub.on("GET", "/user/routines", { status: 200, body: [{ ...routine, kind: "free" }] });
    await expect(service.list()).rejects.toBeInstanceOf(ValidationError);
  });
});
