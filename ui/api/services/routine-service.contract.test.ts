// @vitest-environment node
import { signedInSession } from "@/test/contract-session";
import { realServerForThisFile } from "@/test/real-server";
import { createRoutineService } from "./routine-service";
import { createUserService } from "./user-service";

const server = realServerForThisFile();

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const lunch = { name: "Almoço", startTime: "12:00", endTime: "13:00", kind: "blocked" as const };

async function routines() {
  const session = await signedInSession(server().url);
  return { session, service: createRoutineService(session.client) };
}

describe("RoutineService against the real server", () => {
  it("creates, lists, updates and removes a blocked window", async () => {
    const { session, service } = await routines();

    const created = await service.create(lunch);
    expect(created).toMatchObject({ ...lunch, userId: session.user.id });
    expect(await service.list()).toEqual([created]);

    const updated = await service.update(created.id, { ...lunch, name: "Pausa" });
    expect(updated).toMatchObject({ id: created.id, name: "Pausa" });

    await service.remove(created.id);
    expect(await service.list()).toEqual([]);
  });

  it("links a category name with a space and an ampersand to a routine, and unlinks it", async () => {
    const { service } = await routines();
    const routine = await service.create(lunch);

    const mapping = await service.setMapping("Casa & Lar", routine.id);
    expect(mapping).toMatchObject({ groupName: "Casa & Lar", routineId: routine.id });
    expect(await service.listMappings()).toEqual([
      expect.objectContaining({ groupName: "Casa & Lar" }),
    ]);

    await service.removeMapping("Casa & Lar");
    expect(await service.listMappings()).toEqual([]);
  });

  it("completes the onboarding with the day window and its blocked windows", async () => {
    const { session, service } = await routines();

    const result = await service.completeOnboarding({
      dayStartTime: "07:00",
      dayEndTime: "23:00",
      routines: [lunch],
      skipped: false,
    });

    expect(result).toMatchObject({ startTime: "07:00", endTime: "23:00" });
    expect(result.onboardingCompletedAt).toEqual(expect.any(String));
    expect(await service.list()).toEqual([expect.objectContaining(lunch)]);
    const profile = await createUserService(session.client).getUserById(session.user.id);
    expect(profile.onboardingCompletedAt).toEqual(result.onboardingCompletedAt);
  });

  it("passes a refused routine on with the server's status and message", async () => {
    const { service } = await routines();

    const failure = await service.create({ ...lunch, startTime: "25:00" }).catch((e: unknown) => e);

    expect(failure).toMatchObject({ status: 400 });
    expect(failure).toHaveProperty("bodyMessage", expect.any(String));
  });
});
