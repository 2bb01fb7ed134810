// The read-only Google Calendar link: consent, status, calendar choice and events.
#include <algorithm>
#include <variant>

#include "auth/secrets.hpp"
#include "domain/google_links.hpp"
#include "google/calendar_api.hpp"
#include "google/oauth.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/google_common.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

Response connect(Api& api, Request& req) {
    const auto& g = api.google.settings();
    if (!g.configured()) return google_not_configured();
    std::string state = auth::random_token();
    auto pkce = google::make_pkce();
    api.db.write([&](storage::Session& s) {
        domain::save_consent(s, state, domain::kPurposeCalendar, req.user_id, pkce.verifier,
                             now_instant());
    });
    return http::ok({{"authUrl", google::authorization_url(g, google::Consent::calendar, state,
                                                           pkce.challenge)}});
}

Response callback(Api& api, Request& req) {
    std::string state = req.query_value("state");
    auto now = now_instant();
    std::optional<domain::PendingConsent> consent;
    api.db.write([&](storage::Session& s) {
        // Taken at once: a state links one calendar, once.
        consent = domain::pending_consent(s, state, domain::kPurposeCalendar, now);
        if (consent) domain::finish_consent(s, state, std::nullopt);
    });
    if (!consent || !consent->user_id) return result_page(api, "error=invalid_state");
    if (!req.query_value("error").empty() || req.query_value("code").empty())
        return result_page(api, "error=access_denied");
    auto tokens = google::exchange_code(api.google.settings(), google::Consent::calendar,
                                        req.query_value("code"), consent->code_verifier);
    if (!tokens.tokens || tokens.tokens->refresh_token.empty()) {
        log_google_failure("calendar link",
                           tokens.tokens ? "no refresh token granted" : tokens.detail);
        return result_page(api, "error=token_exchange");
    }
    std::string sealed = api.google.box().seal(tokens.tokens->refresh_token);
    api.db.write(
        [&](storage::Session& s) { domain::save_link(s, *consent->user_id, sealed, now); });
    api.google.forget(*consent->user_id);
    return result_page(api, "google_connected=true");
}

std::optional<std::string> link_of(Api& api, const std::string& user_id) {
    std::optional<std::string> sealed;
    api.db.read([&](storage::Session& s) { sealed = domain::find_link(s, user_id); });
    return sealed;
}

Response status(Api& api, Request& req) {
    return http::ok({{"isConnected", link_of(api, req.user_id).has_value()}});
}

Response disconnect(Api& api, Request& req) {
    if (auto sealed = link_of(api, req.user_id)) {
        if (auto token = api.google.box().open(*sealed))
            google::revoke(api.google.settings(), *token);
    }
    api.db.write([&](storage::Session& s) { domain::delete_link(s, req.user_id); });
    api.google.forget(req.user_id);
    return http::no_content();
}

/// An access token for the caller's link, or the answer to give instead. A refused grant ends the
/// link: the status then reports it as not connected.
std::variant<std::string, Response> access_for(Api& api, const std::string& user_id) {
    auto sealed = link_of(api, user_id);
    if (!sealed) return google_reauth_required();
    auto outcome = api.google.access_token(user_id, *sealed);
    if (outcome.tokens) return outcome.tokens->access_token;
    if (outcome.failure == google::TokenFailure::invalid_grant) {
        api.db.write([&](storage::Session& s) { domain::delete_link(s, user_id); });
        api.google.forget(user_id);
        return google_reauth_required();
    }
    log_google_failure("calendar", outcome.detail);
    return google_unavailable();
}

Response calendar_failure(const google::CalendarFailure& failure) {
    log_google_failure("calendar", failure.detail);
    return google_unavailable();
}

/// Runs a Google Calendar call with the caller's access token. When Google refuses a cached token
/// (revoked meanwhile), the token is renewed once, so a lapsed grant shows up as such at once.
template <class T, class Fetch>
std::variant<T, Response> call_google(Api& api, const std::string& user_id, Fetch fetch) {
    for (int attempt = 0;; ++attempt) {
        auto access = access_for(api, user_id);
        if (auto* r = std::get_if<Response>(&access)) return *r;
        google::CalendarFailure failure;
        if (auto value = fetch(std::get<std::string>(access), failure)) return std::move(*value);
        if (!failure.unauthorized || attempt == 1) return calendar_failure(failure);
        api.google.forget(user_id);
    }
}

std::vector<std::string> selection_of(Api& api, const std::string& user_id) {
    std::vector<std::string> ids;
    api.db.read([&](storage::Session& s) { ids = domain::selected_calendars(s, user_id); });
    return ids;
}

Response calendars(Api& api, Request& req) {
    const auto& g = api.google.settings();
    auto list = call_google<std::vector<google::CalendarEntry>>(
        api, req.user_id, [&](const std::string& token, auto& failure) {
            return google::list_calendars(g, token, failure);
        });
    if (auto* r = std::get_if<Response>(&list)) return *r;
    auto selected = selection_of(api, req.user_id);
    auto out = nlohmann::json::array();
    for (const auto& c : std::get<0>(list))
        out.push_back(
            {{"id", c.id},
             {"name", c.name},
             {"description", c.description},
             {"primary", c.primary},
             {"isSelected", std::find(selected.begin(), selected.end(), c.id) != selected.end()}});
    return http::ok(out);
}

Response selected(Api& api, Request& req) {
    return http::ok({{"calendarIds", selection_of(api, req.user_id)}});
}

Response select(Api& api, Request& req) {
    http::JsonBody in(req);
    auto list = in.array("calendarIds", true);
    if (in.failure()) return *in.failure();
    std::vector<std::string> ids;
    for (const auto& id : list) {
        if (!id.is_string())
            return http::bad_request("O campo \"calendarIds\" deve ser uma lista de textos.",
                                     "INVALID_FIELD");
        ids.push_back(id);
    }
    api.db.write([&](storage::Session& s) { domain::select_calendars(s, req.user_id, ids); });
    return selected(api, req);
}

/// Events of the selected calendars (all of them when none is selected), soonest first.
std::variant<std::vector<google::CalendarEvent>, Response> events_between(
    Api& api, const std::string& user_id, Instant from, Instant to, const date::time_zone* zone) {
    const auto& g = api.google.settings();
    auto selected = selection_of(api, user_id);
    auto found = call_google<std::vector<google::CalendarEvent>>(
        api, user_id,
        [&](const std::string& token,
            auto& failure) -> std::optional<std::vector<google::CalendarEvent>> {
            auto ids = selected;
            if (ids.empty()) {
                auto all = google::list_calendars(g, token, failure);
                if (!all) return std::nullopt;
                for (const auto& c : *all) ids.push_back(c.id);
            }
            std::vector<google::CalendarEvent> events;
            for (const auto& id : ids) {
                auto list = google::list_events(g, token, id, from, to, zone, failure);
                if (!list) return std::nullopt;
                events.insert(events.end(), list->begin(), list->end());
            }
            return events;
        });
    if (auto* list = std::get_if<0>(&found))
        std::stable_sort(list->begin(), list->end(),
                         [](const auto& a, const auto& b) { return a.start < b.start; });
    return found;
}

Response events(Api& api, Request& req) {
    auto now = now_instant();
    auto from = req.query_value("startDate").empty() ? std::optional(now - std::chrono::days(7))
                                                     : parse_instant(req.query_value("startDate"));
    auto to = req.query_value("endDate").empty() && from
                  ? std::optional(*from + std::chrono::days(35))
                  : parse_instant(req.query_value("endDate"));
    if (!from || !to)
        return http::bad_request("Datas inválidas: use o formato ISO 8601.", "INVALID_FIELD");
    if (*to <= *from)
        return http::bad_request("A data final deve ser depois da inicial.", "INVALID_RANGE");
    if (!link_of(api, req.user_id)) return http::ok(nlohmann::json::array());

    auto found = events_between(api, req.user_id, *from, *to, find_zone(req.time_zone));
    if (auto* r = std::get_if<Response>(&found)) return *r;
    const auto& list = std::get<0>(found);
    auto out = nlohmann::json::array();
    for (const auto& e : list)
        out.push_back({{"id", e.id},
                       {"title", e.title},
                       {"startDate", format_instant(e.start)},
                       {"endDate", format_instant(e.end)}});
    return http::ok(out);
}

}  // namespace

std::vector<planner::Interval> google_busy(Api& api, const std::string& user_id, Instant from,
                                           Instant to, const date::time_zone* zone) {
    std::vector<planner::Interval> busy;
    if (!link_of(api, user_id)) return busy;
    auto found = events_between(api, user_id, from, to, zone);
    if (auto* list = std::get_if<0>(&found))
        for (const auto& e : *list) busy.push_back({e.start, e.end});
    return busy;
}

void add_google_calendar_routes(http::Router& router, Api& api) {
    using http::Access;
    router.add("GET", "/schedules/google/connect", Access::signed_in, bind_api(api, connect));
    // Those that call Google run on the pool for waiting work.
    router.add("GET", "/schedules/google/callback", Access::anyone, bind_api(api, callback),
               http::Work::waits);
    router.add("GET", "/schedules/google/status", Access::signed_in, bind_api(api, status));
    router.add("DELETE", "/schedules/google/disconnect", Access::signed_in,
               bind_api(api, disconnect), http::Work::waits);
    router.add("GET", "/schedules/google/calendars", Access::signed_in, bind_api(api, calendars),
               http::Work::waits);
    router.add("PUT", "/schedules/google/calendars", Access::signed_in, bind_api(api, select));
    router.add("GET", "/schedules/google/calendars/selected", Access::signed_in,
               bind_api(api, selected));
    router.add("GET", "/schedules/google", Access::signed_in, bind_api(api, events),
               http::Work::waits);
}

}  // namespace velmirano::routes
