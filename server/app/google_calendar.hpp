#pragma once
// The user's linked Google calendars as the planner uses them: the link, the chosen calendars, and
// their events, with the access token renewed or the link ended as Google answers.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/result.hpp"
#include "google/calendar_api.hpp"
#include "google/google_service.hpp"
#include "planner/day_plan.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class CalendarError {
    reauth_required,  // no link, or Google refused its grant (the link is then ended)
    unavailable,      // Google could not be reached or answered wrongly
};

/// The sealed refresh token of the user's link; nothing without a link.
std::optional<std::string> calendar_link(storage::Database& db, const std::string& user_id);

/// The calendars the user chose (none chosen means all of them).
std::vector<std::string> chosen_calendars(storage::Database& db, const std::string& user_id);
/// Keeps the user's choice of calendars, replacing the previous one.
void choose_calendars(storage::Database& db, const std::string& user_id,
                      const std::vector<std::string>& ids);

/// Ends the user's link: Google is asked to revoke the grant (best effort), and it is forgotten
/// here whatever Google answers. Without a link there is nothing to do.
void unlink_calendar(storage::Database& db, google::GoogleService& google,
                     const std::string& user_id);

/// An access token for the user's link. A refused grant ends the link.
Result<std::string, CalendarError> calendar_access(storage::Database& db,
                                                   google::GoogleService& google,
                                                   const std::string& user_id);

/// Runs `fetch(access_token, failure) -> std::optional<T>` with the user's access token. When
/// Google refuses a cached token (revoked meanwhile), the token is renewed once, so a lapsed grant
/// shows up as such at once.
template <class T, class Fetch>
Result<T, CalendarError> call_calendar(storage::Database& db, google::GoogleService& google,
                                       const std::string& user_id, Fetch fetch) {
    for (int attempt = 0;; ++attempt) {
        auto access = calendar_access(db, google, user_id);
        if (!access) return fail(access.error());
        google::CalendarFailure failure;
        if (auto value = fetch(*access, failure)) return std::move(*value);
        if (!failure.unauthorized || attempt == 1) {
            google::log_failure("calendar", failure.detail);
            return fail(CalendarError::unavailable);
        }
        google.forget(user_id);
    }
}

/// Events of the chosen calendars (all of them when none is chosen) between two instants,
/// soonest first.
Result<std::vector<google::CalendarEvent>, CalendarError> calendar_events(
    storage::Database& db, google::GoogleService& google, const std::string& user_id, Instant from,
    Instant to, const date::time_zone* zone);

/// The events of the user's linked calendars between two instants, as busy time for the day
/// planner. Best effort: without a link, or when Google cannot answer, there is none, and the
/// planner places around the user's own slots only.
std::vector<planner::Interval> google_busy(storage::Database& db, google::GoogleService& google,
                                           const std::string& user_id, Instant from, Instant to,
                                           const date::time_zone* zone);

}  // namespace velmirano::app
