#pragma once
// The engine's records on the wire: `TaskDraft` as the assistant records carry it, and
// instants as ISO 8601 UTC text with milliseconds ("2025-03-13T18:00:00.000Z").

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/assistant.hpp"

namespace velmirano::assistant {

/// {"title", "group", "type", "estimate"}; `estimate` is null when unknown.
nlohmann::json draft_to_json(const TaskDraft& draft);

/// "2025-03-13T18:00:00.000Z"
std::string format_instant(std::chrono::sys_seconds at);

/// Reads "2025-03-13T18:00:00Z" or "2025-03-13T18:00:00.000Z" (fractions are dropped);
/// nothing for any other text or an impossible date.
std::optional<std::chrono::sys_seconds> parse_instant(std::string_view text);

/// The whole reply, for logs and tests: {"text", "tasks": [{draft fields, "start": null or
/// {"at", "precision": "day" | "day_part" | "exact"}}], "suggestedReplies", "source"}.
nlohmann::json reply_to_json(const AssistantReply& reply);

}  // namespace velmirano::assistant
