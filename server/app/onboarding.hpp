#pragma once
// The end of the first-run set-up: the day window, the blocked routines and the completion stamp
// are stored together or not at all.

#include <optional>
#include <string>
#include <vector>

#include "domain/routines.hpp"
#include "domain/users.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

struct OnboardingInput {
    std::optional<std::string> day_start;  // "HH:MM"; absent keeps the user's
    std::optional<std::string> day_end;
    std::vector<domain::Routine> routines;  // validated, the user's, ready to store
};

/// Stores the set-up and answers the updated user; nothing when the user does not exist.
std::optional<domain::User> complete_onboarding(storage::Database& db, const std::string& user_id,
                                                const OnboardingInput& input, Instant now);

}  // namespace velmirano::app
