import { createContext, useContext } from "react";
import { ConversationService } from "@/api/services/conversation-service";
import { ScheduleService } from "@/api/services/schedule-service";
import { TaskService } from "@/api/services/task-service";

/** The backend calls of the assistant panel; tests hand in ones bound to their own session. */
export interface AssistantServices {
  conversations: Pick<
    ConversationService,
    | "listConversations"
    | "createConversation"
    | "getConversation"
    | "deleteConversation"
    | "sendMessage"
    | "commitDrafts"
  >;
  schedules: Pick<ScheduleService, "createDailySchedules">;
  tasks: Pick<TaskService, "getTaskGroups">;
}

export const defaultAssistantServices: AssistantServices = {
  conversations: ConversationService,
  schedules: ScheduleService,
  tasks: TaskService,
};

export const AssistantServicesContext = createContext<AssistantServices>(defaultAssistantServices);

export const useAssistantServices = (): AssistantServices => useContext(AssistantServicesContext);
