#pragma once
// The optional language model behind Nivo: an OpenAI-compatible chat-completions endpoint
// asked for the same structured reply as the offline engine, which answers whenever the
// model cannot.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "assistant/assistant.hpp"

namespace velmirano::assistant {

struct ModelSettings {
    /// The endpoint. A URL that ends in "/chat/completions" is used as it is; any other is a
    /// base URL to which "/chat/completions" is appended ("https://api.openai.com/v1" ->
    /// "https://api.openai.com/v1/chat/completions"). Only http and https are accepted.
    std::string url;
    std::string model;
    /// Sent as "Authorization: Bearer <key>" when not empty. The caller reads it from a file;
    /// it is never logged.
    std::string api_key;
    /// For the whole exchange, connection included.
    std::chrono::milliseconds timeout{20'000};

    bool enabled() const { return !url.empty() && !model.empty(); }
};

/// Receives one line (without its line break) for each fallback.
using LogLine = std::function<void(std::string_view line)>;

/// Writes the line to standard error.
void log_to_stderr(std::string_view line);

/// The endpoint URL the settings name (see `ModelSettings::url`).
std::string chat_completions_url(std::string_view configured);

/// Asks the model when `settings` are enabled and answers with its validated reply. Any failure
/// (timeout, connection error, non-2xx status, bad JSON, an answer that breaks the schema)
/// answers with `analyze` instead and logs one line beginning "Warning: " that says why.
/// Without settings, answers with `analyze` and logs nothing.
AssistantReply analyze_with_model(std::string_view message, const AssistantContext& ctx,
                                  const ModelSettings& settings,
                                  const LogLine& log = log_to_stderr);

}  // namespace velmirano::assistant
