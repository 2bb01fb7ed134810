// @vitest-environment node
import { createClientHarness, type ClientHarness } from "@/test/client-harness";
import { createAgentService, type AgentService } from "./agent-service";

let h: ClientHarness;
let service: AgentService;

beforeEach(async () => {
  h = await createClientHarness();
  service = createAgentService(h.client);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(async () => {
  await h.close();
  vi.restoreAllMocks();
});

describe("AgentService", () => {
  it("sends the message and answers the validated reply", async () => {
    const reply = {
      message: "Feito",
      tasks: [{ id: "t1", title: "Ler", group: "Estudo", type: "standard", extra: 1 }],
      schedules: [{ id: "s1", taskId: "t1", startDate: "a", endDate: "b" }],
    };
    h.stub.on("POST", "/agents/invoke", { status: 200, body: reply });

    const result = await service.invokeAgent("Ler um livro");

    expect(h.stub.requests[0].body).toEqual({ message: "Ler um livro" });
    expect(result.tasks[0]).not.toHaveProperty("extra");
  });

  it.each([
    ["an empty message, before any request", "", 0],
    ["a failed call", "oi", 1],
  ])("fails %s with the fixed sentence", async (_case, text, requests) => {
    await expect(service.invokeAgent(text)).rejects.toEqual(new Error("Failed to invoke agent"));
    expect(console.error).toHaveBeenCalledWith("Error invoking agent:", expect.anything());
    expect(h.stub.requests).toHaveLength(requests);
  });
});
