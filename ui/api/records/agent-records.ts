import { z } from "zod/mini";
import { TaskType } from "./task-records";

export const AgentInvocation = z.object({
  message: z.string().check(z.minLength(1, "Message is required")),
});

export const AgentTask = z.object({
  id: z.string(),
  title: z.string(),
  group: z.string(),
  type: TaskType,
  estimate: z.optional(z.number()),
});
export type AgentTask = z.infer<typeof AgentTask>;

export const AgentSchedule = z.object({
  id: z.string(),
  taskId: z.string(),
  startDate: z.string(),
  endDate: z.string(),
});
export type AgentSchedule = z.infer<typeof AgentSchedule>;

export const AgentReply = z.object({
  message: z.string(),
  tasks: z.array(AgentTask),
  schedules: z.array(AgentSchedule),
});
export type AgentReply = z.infer<typeof AgentReply>;
