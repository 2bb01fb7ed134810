// The read-only Google Calendar link: consent, status, calendar choice and events.
#include <algorithm>

#include "app/google_calendar.hpp"
#include "app/google_consent.hpp"
#include "google/calendar_api.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/google_common.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

Response connect(Api& api, Request& req);
Response callback(Api& api, Request& req);
Response status(Api& api, Request& req);
Response disconnect(Api& api, Request& req);
Response calendars(Api& api, Request& req);
Response select(Api& api, Request& req);
Response selected(Api& api, Request& req);
Response events(Api& api, Request& req);

}  // namespace

// The callback is open to anyone because the browser arrives there by redirect from Google,
// without the app's credentials. The other routes need a signed-in user.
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
    // Saving and reading the choice involve only the database, so these two stay off the waiting
    // pool.
    router.add("PUT", "/schedules/google/calendars", Access::signed_in, bind_api(api, select));
    router.add("GET", "/schedules/google/calendars/selected", Access::signed_in,
               bind_api(api, selected));
    router.add("GET", "/schedules/google", Access::signed_in, bind_api(api, events),
               http::Work::waits);
}

namespace {

Response connect(Api& api, Request& req) {
    auto start =
        app::start_calendar_link(api.db, api.google.settings(), req.user_id, now_instant());
    if (!start) return google_not_configured();
    return http::ok({{"authUrl", start->auth_url}});
}

// No user id is passed on: whose calendar is being linked has to follow from the consent reply,
// since the request itself is not signed in.
Response callback(Api& api, Request& req) {
    auto linked = app::finish_calendar_link(api.db, api.google, consent_reply(req), now_instant());
    if (!linked) return consent_refused(api, linked.error());
    return result_page(api, "google_connected=true");
}

// Only `reauth_required` sends the user back to Google's consent; any other error is answered as
// Google being unavailable.
Response calendar_refused(app::CalendarError e) {
    return e == app::CalendarError::reauth_required ? google_reauth_required()
                                                    : google_unavailable();
}

// Looks only at the stored link and does not ask Google, so it says that a link exists, not that
// Google still accepts it.
Response status(Api& api, Request& req) {
    return http::ok({{"isConnected", app::calendar_link(api.db, req.user_id).has_value()}});
}

Response disconnect(Api& api, Request& req) {
    app::unlink_calendar(api.db, api.google, req.user_id);
    return http::no_content();
}

Response calendars(Api& api, Request& req) {
    const auto& g = api.google.settings();
    // `call_calendar` supplies the token and the place to report a failure; the lambda makes just
    // the one request.
    auto list = app::call_calendar<std::vector<google::CalendarEntry>>(
        api.db, api.google, req.user_id, [&](const std::string& token, auto& failure) {
            return google::list_calendars(g, token, failure);
        });
    if (!list) return calendar_refused(list.error());
    // The stored choice only marks entries of Google's list. A chosen calendar that Google no
    // longer lists is missing here, though `selected` still returns its id.
    auto selected = app::chosen_calendars(api.db, req.user_id);
    auto out = nlohmann::json::array();
    for (const auto& c : *list)
        out.push_back(
            {{"id", c.id},
             {"name", c.name},
             {"description", c.description},
             {"primary", c.primary},
             {"isSelected", std::find(selected.begin(), selected.end(), c.id) != selected.end()}});
    return http::ok(out);
}

Response selected(Api& api, Request& req) {
    return http::ok({{"calendarIds", app::chosen_calendars(api.db, req.user_id)}});
}

// Every id is checked to be text before anything is saved, so a bad item leaves the earlier choice
// as it was. The ids are not compared with Google's list.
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
    app::choose_calendars(api.db, req.user_id, ids);
    // Answers with the choice read back from the database, in the same shape as the GET.
    return selected(api, req);
}

Response events(Api& api, Request& req) {
    auto now = now_instant();
    // Without a start the range begins seven days ago, and without an end it runs 35 days from the
    // start. A request with neither at noon UTC on 10 March covers 3 March to 7 April, both at
    // noon UTC.
    auto from = req.query_value("startDate").empty() ? std::optional(now - std::chrono::days(7))
                                                     : parse_instant(req.query_value("startDate"));
    // The test of `from` keeps an unreadable start from being dereferenced; the check below then
    // refuses the request.
    auto to = req.query_value("endDate").empty() && from
                  ? std::optional(*from + std::chrono::days(35))
                  : parse_instant(req.query_value("endDate"));
    if (!from || !to)
        return http::bad_request("Datas inválidas: use o formato ISO 8601.", "INVALID_FIELD");
    // Equal dates are refused too, so the range passed on is never empty.
    if (*to <= *from)
        return http::bad_request("A data final deve ser depois da inicial.", "INVALID_RANGE");
    // A user without a link gets an empty list rather than an error. This comes after the date
    // checks, so invalid dates are refused whether or not a calendar is linked.
    if (!app::calendar_link(api.db, req.user_id)) return http::ok(nlohmann::json::array());

    auto found =
        app::calendar_events(api.db, api.google, req.user_id, *from, *to, find_zone(req.time_zone));
    if (!found) return calendar_refused(found.error());
    auto out = nlohmann::json::array();
    for (const auto& e : *found)
        out.push_back({{"id", e.id},
                       {"title", e.title},
                       {"startDate", format_instant(e.start)},
                       {"endDate", format_instant(e.end)}});
    return http::ok(out);
}

}  // namespace

}  // namespace velmirano::routes
