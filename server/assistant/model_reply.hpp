#pragma once
// What the language model is asked and how its answer is read: the chat-completions request
// with its JSON schema, and the answer checked against that same schema.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/assistant.hpp"

namespace velmirano::assistant {

/// The schema the model's answer must follow: {"answer", "tasks": [{"title", "group", "type",
/// "estimate", "start"}], "suggestedReplies"}. `start` is the local date ("2025-03-13") or date
/// and time ("2025-03-13T15:00") in the user's zone, or null.
const nlohmann::json& model_answer_schema();

/// The schema as sent to the endpoint: without the length, pattern, range and count bounds
/// that strict structured-output modes refuse. Answers are still checked against the full one.
nlohmann::json schema_for_request(const nlohmann::json& schema);

/// The body of a chat-completions request for this message: instructions, the context as
/// JSON, and `response_format` asking for `schema_for_request(model_answer_schema())`.
nlohmann::json model_request(std::string_view message, const AssistantContext& ctx,
                             const std::string& model);

struct ModelOutcome {
    std::optional<AssistantReply> reply;
    std::string failure;  ///< why there is no reply, for the log ("invalid JSON")
};

/// Reads the endpoint's response body: the first choice's message content must be JSON that
/// follows the schema, with real dates. Starts are kept only in direct mode.
ModelOutcome read_model_reply(std::string_view body, const AssistantContext& ctx);

}  // namespace velmirano::assistant
