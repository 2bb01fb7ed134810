import { apiClient } from "../client/api-client";
import type { ApiClient } from "../client/create-api-client";
import { wrapFailure } from "../client/error-styles";
import { AgentInvocation, AgentReply } from "../records/agent-records";
import { validate } from "../records/validation-error";

/** One assistant call outside any conversation. */
export function createAgentService(client: ApiClient) {
  return {
    invokeAgent: (message: string): Promise<AgentReply> =>
      wrapFailure("Error invoking agent:", "Failed to invoke agent", async () => {
        const body = validate(AgentInvocation, { message });
        return validate(AgentReply, (await client.post("/agents/invoke", body)).data);
      }),
  };
}

export type AgentService = ReturnType<typeof createAgentService>;

export const AgentService: AgentService = createAgentService(apiClient);
