#pragma once
// What the assistant is told about the caller, and how its reply becomes tasks.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assistant/assistant.hpp"
#include "assistant/model_client.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::routes {

/// The caller's categories and today's calendar (in the caller's zone), read in one snapshot.
assistant::AssistantContext assistant_context(storage::Session& s, const std::string& user_id,
                                              const std::string& time_zone, Instant now,
                                              assistant::Mode mode);

/// A draft as the records carry it.
nlohmann::json draft_json(const assistant::TaskDraft& d);

/// Makes one task per draft, in order; a draft's group names (or creates) its category.
std::vector<domain::Task> create_tasks(storage::Session& s, const std::string& user_id,
                                       const std::vector<assistant::TaskDraft>& drafts,
                                       const std::string& now);

}  // namespace velmirano::routes
