#pragma once
// The corpus files (corpus*.json) as the engine's callers see them: each case's context and its
// drafts written as rows, for the corpus test and the scorer.

#include <nlohmann/json.hpp>
#include <string>

#include "assistant/assistant.hpp"

namespace velmirano::assistant::corpus {

nlohmann::json load(const std::string& path);

/// The context a case runs in: the file's, in the case's mode, with its calendar for today.
AssistantContext context_of(const nlohmann::json& file, const nlohmann::json& c);

/// A task as the corpus writes it: [title, group, type, estimate] and, in direct mode, the start
/// as local time and precision ("2025-03-13T08:00 day_part") or null.
nlohmann::json row_of(const PlannedTask& t, const AssistantContext& ctx);

/// Whether the engine gives exactly the case's drafts (and its answer, when the case has one).
bool exactly_right(const nlohmann::json& c, const AssistantReply& reply,
                   const AssistantContext& ctx);

}  // namespace velmirano::assistant::corpus
