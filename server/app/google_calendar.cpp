/*
 * Keeps the user's calendar link and choice in the database, gets access tokens for the link, and
 * turns the linked calendars' events into busy time. A request runs from google_busy through
 * calendar_events and call_calendar to calendar_access, which ends the link if the grant is
 * refused. Transactions here are short and closed before Google is called. Wherever the link is
 * deleted, the service is also told to forget the user.
 */
#include "app/google_calendar.hpp"

#include <algorithm>

#include "domain/google_links.hpp"

namespace velmirano::app {

std::optional<std::string> calendar_link(storage::Database& db, const std::string& user_id) {
    std::optional<std::string> sealed;
    db.read([&](storage::Session& s) { sealed = domain::find_link(s, user_id); });
    return sealed;
}

std::vector<std::string> chosen_calendars(storage::Database& db, const std::string& user_id) {
    std::vector<std::string> ids;
    db.read([&](storage::Session& s) { ids = domain::selected_calendars(s, user_id); });
    return ids;
}

void choose_calendars(storage::Database& db, const std::string& user_id,
                      const std::vector<std::string>& ids) {
    db.write([&](storage::Session& s) { domain::select_calendars(s, user_id, ids); });
}

void unlink_calendar(storage::Database& db, google::GoogleService& google,
                     const std::string& user_id) {
    // The link is read before it is deleted because revoking needs the refresh token sealed in it.
    // When the box cannot open it, the revoke is skipped and the link still ends.
    if (auto sealed = calendar_link(db, user_id)) {
        if (auto token = google.box().open(*sealed)) google::revoke(google.settings(), *token);
    }
    db.write([&](storage::Session& s) { domain::delete_link(s, user_id); });
    google.forget(user_id);
}

Result<std::string, CalendarError> calendar_access(storage::Database& db,
                                                   google::GoogleService& google,
                                                   const std::string& user_id) {
    auto sealed = calendar_link(db, user_id);
    if (!sealed) return fail(CalendarError::reauth_required);
    auto outcome = google.access_token(user_id, *sealed);
    if (outcome.tokens) return outcome.tokens->access_token;
    // Only a refused grant deletes the link. Other failures may pass, so the link is kept and the
    // user need not consent again.
    if (outcome.failure == google::TokenFailure::invalid_grant) {
        db.write([&](storage::Session& s) { domain::delete_link(s, user_id); });
        google.forget(user_id);
        return fail(CalendarError::reauth_required);
    }
    google::log_failure("calendar", outcome.detail);
    return fail(CalendarError::unavailable);
}

Result<std::vector<google::CalendarEvent>, CalendarError> calendar_events(
    storage::Database& db, google::GoogleService& google, const std::string& user_id, Instant from,
    Instant to, const date::time_zone* zone) {
    const auto& g = google.settings();
    auto chosen = chosen_calendars(db, user_id);
    auto found = call_calendar<std::vector<google::CalendarEvent>>(
        db, google, user_id,
        [&](const std::string& token,
            auto& failure) -> std::optional<std::vector<google::CalendarEvent>> {
            // call_calendar may run this function twice, the second time with a renewed token, so
            // each run starts from its own copy of the choice.
            auto ids = chosen;
            if (ids.empty()) {
                auto all = google::list_calendars(g, token, failure);
                if (!all) return std::nullopt;
                for (const auto& c : *all) ids.push_back(c.id);
            }
            std::vector<google::CalendarEvent> events;
            for (const auto& id : ids) {
                auto list = google::list_events(g, token, id, from, to, zone, failure);
                // One calendar that fails fails the whole request: a partial list would show taken
                // time as free. The failure details let call_calendar decide whether to try again.
                if (!list) return std::nullopt;
                events.insert(events.end(), list->begin(), list->end());
            }
            return events;
        });
    // Events arrive calendar by calendar, so they are merged by start here; events with the same
    // start keep the order of their calendars.
    if (found)
        std::stable_sort(found->begin(), found->end(),
                         [](const auto& a, const auto& b) { return a.start < b.start; });
    return found;
}

std::vector<planner::Interval> google_busy(storage::Database& db, google::GoogleService& google,
                                           const std::string& user_id, Instant from, Instant to,
                                           const date::time_zone* zone) {
    std::vector<planner::Interval> busy;
    if (!calendar_link(db, user_id)) return busy;
    auto found = calendar_events(db, google, user_id, from, to, zone);
    // Either error leaves the list empty. Overlapping events stay separate intervals, ordered by
    // start.
    if (found)
        for (const auto& e : *found) busy.push_back({e.start, e.end});
    return busy;
}

}  // namespace velmirano::app
