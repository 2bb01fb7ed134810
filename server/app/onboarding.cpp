/*
 * Stores the day window, the routines and the completion stamp in one write, using a single
 * timestamp for all of them.
 */
#include "app/onboarding.hpp"

namespace velmirano::app {

std::optional<domain::User> complete_onboarding(storage::Database& db, const std::string& user_id,
                                                const OnboardingInput& input, Instant now) {
    std::string stamp = format_instant(now);
    std::optional<domain::User> user;
    db.write([&](storage::Session& s) {
        domain::ProfileChanges changes;
        if (input.day_start) changes.start_time = input.day_start;
        if (input.day_end) changes.end_time = input.day_end;
        user = domain::update_profile(s, user_id, changes, stamp);
        // An unknown user ends the write before any routine is inserted.
        if (!user) return;
        for (const auto& r : input.routines) domain::insert_routine(s, r);
        domain::mark_onboarding_complete(s, user_id, stamp);
        // The user was read before the completion was stored, so the answer is brought in line by
        // hand.
        user->onboarding_completed_at = stamp;
    });
    return user;
}

}  // namespace velmirano::app
