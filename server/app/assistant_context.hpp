#pragma once
// What the assistant is told about the caller.

#include <string>

#include "assistant/assistant.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

/// The caller's categories, day window and pauses, where they taught Nivo to file words, and
/// today's calendar (in the caller's zone), read in one snapshot.
assistant::AssistantContext assistant_context(storage::Session& s, const std::string& user_id,
                                              const std::string& time_zone, Instant now,
                                              assistant::Mode mode);

}  // namespace velmirano::app
