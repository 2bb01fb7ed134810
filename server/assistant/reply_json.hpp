#pragma once
// The engine's records on the wire: `TaskDraft` as the assistant records carry it, and
// instants as ISO 8601 UTC text with milliseconds ("2025-03-13T18:00:00.000Z").

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "assistant/assistant.hpp"

namespace velmirano::assistant {

/// {"title", "group", "type", "estimate"}; `estimate` is null when unknown.
nlohmann::json draft_to_json(const TaskDraft& draft);

/// "2025-03-13T18:00:00.000Z"
std::string format_instant(std::chrono::sys_seconds at);

/// The whole reply, for logs and tests: {"text", "tasks": [{draft fields, "start": null or
/// {"at", "precision": "day" | "day_part" | "exact"}}], "suggestedReplies", "source"}.
nlohmann::json reply_to_json(const AssistantReply& reply);

}  // namespace velmirano::assistant
