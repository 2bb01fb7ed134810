/*
 * Fetches calendars and events from Google over HTTP and turns the JSON into plain entries. Both
 * list functions build an address, let one shared loop collect the raw pages, then run a parser
 * over each page and join the results in page order. A failure on any page drops the whole result
 * and leaves its reason in the caller's CalendarFailure. The parsers do no network work, and they
 * skip unusable items rather than failing the page.
 */
#include "google/calendar_api.hpp"

#include <cstdio>

#include "google/outbound_http.hpp"

namespace velmirano::google {
namespace {

// Reads either form of a Google time: "dateTime" is an exact instant and is tried first, while
// "date" is a whole day that needs the zone to become one. Anything else gives nothing.
std::optional<Instant> read_time(const nlohmann::json& when, const date::time_zone* zone) {
    if (!when.is_object()) return std::nullopt;
    if (when.contains("dateTime") && when["dateTime"].is_string())
        return parse_instant(when["dateTime"].get<std::string>());
    if (when.contains("date") && when["date"].is_string()) {
        int y = 0;
        unsigned m = 0, d = 0;
        if (std::sscanf(when["date"].get<std::string>().c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3)
            return std::nullopt;
        // Three numbers may still not form a date: 2030-02-30 scans well but fails ok().
        date::year_month_day ymd{date::year{y}, date::month{m}, date::day{d}};
        if (!ymd.ok()) return std::nullopt;
        auto local = date::local_time<std::chrono::milliseconds>(date::local_days{ymd});
        // Midnight may occur twice, or not at all, on a day when the clocks change. Choosing the
        // earliest settles it, where zoned_time without a choice would throw. In a zone three
        // hours behind UTC, 2030-01-07 becomes 03:00 UTC that day.
        return date::zoned_time<std::chrono::milliseconds>(zone, local, date::choose::earliest)
            .get_sys_time();
    }
    return std::nullopt;
}

// Follows nextPageToken until the list ends (bounded, in case a peer misbehaves).
std::optional<std::vector<nlohmann::json>> fetch_pages(const std::string& url,
                                                       const std::string& access_token,
                                                       CalendarFailure& failure) {
    std::vector<nlohmann::json> pages;
    std::string token;
    for (int page = 0; page < 50; ++page) {
        // Starts again from the base address each time, so page tokens do not pile up in the
        // query.
        std::string address = url;
        if (!token.empty())
            address += (url.find('?') == std::string::npos ? "?" : "&") +
                       ("pageToken=" + url_encode(token));
        auto reply = get(address, access_token);
        // Kept apart from other failures so the caller can tell a refused token from an outage.
        if (reply.status == 401) {
            failure.unauthorized = true;
            failure.detail = "Google refused the access token";
            return std::nullopt;
        }
        if (reply.status != 200) {
            // Status 0 means no HTTP answer came at all, so the transport's own error is reported
            // instead.
            failure.detail = reply.status
                                 ? "Google Calendar answered " + std::to_string(reply.status)
                                 : reply.error;
            return std::nullopt;
        }
        auto body = nlohmann::json::parse(reply.body, nullptr, false);
        if (!body.is_object()) {
            failure.detail = "Google Calendar answered something that is not JSON";
            return std::nullopt;
        }
        // Must be read before the body is moved into the list.
        token = body.value("nextPageToken", "");
        pages.push_back(std::move(body));
        if (token.empty()) return pages;
    }
    // Reached when the fiftieth page still names another; the pages gathered so far are the
    // answer.
    return pages;
}

}  // namespace

std::vector<CalendarEntry> parse_calendar_list(const nlohmann::json& page) {
    std::vector<CalendarEntry> out;
    if (!page.contains("items") || !page["items"].is_array()) return out;
    for (const auto& item : page["items"]) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
        CalendarEntry e;
        e.id = item["id"];
        // The user's own name for the calendar wins, then the calendar's title, then its id, so a
        // missing title still leaves something to show.
        e.name = item.value("summaryOverride", item.value("summary", e.id));
        e.description = item.value("description", "");
        e.primary = item.value("primary", false);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<CalendarEvent> parse_events(const nlohmann::json& page, const date::time_zone* zone) {
    std::vector<CalendarEvent> out;
    if (!page.contains("items") || !page["items"].is_array()) return out;
    for (const auto& item : page["items"]) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
        if (item.value("status", "") == "cancelled") continue;
        // A missing time becomes JSON null, which read_time answers with nothing, and the event is
        // then skipped below.
        auto start = read_time(item.value("start", nlohmann::json()), zone);
        auto end = read_time(item.value("end", nlohmann::json()), zone);
        if (!start || !end) continue;
        out.push_back({"google-" + item["id"].get<std::string>(),
                       item.value("summary", "(Sem título)"), *start, *end});
    }
    return out;
}

std::optional<std::vector<CalendarEntry>> list_calendars(const GoogleSettings& g,
                                                         const std::string& access_token,
                                                         CalendarFailure& failure) {
    auto pages = fetch_pages(g.calendar_api_url + "/users/me/calendarList", access_token, failure);
    if (!pages) return std::nullopt;
    std::vector<CalendarEntry> out;
    for (const auto& p : *pages)
        for (auto& e : parse_calendar_list(p)) out.push_back(std::move(e));
    return out;
}

std::optional<std::vector<CalendarEvent>> list_events(const GoogleSettings& g,
                                                      const std::string& access_token,
                                                      const std::string& calendar_id, Instant from,
                                                      Instant to, const date::time_zone* zone,
                                                      CalendarFailure& failure) {
    // The calendar id is encoded because it sits in the path, where a character such as "#" would
    // cut the address short. Ordering by start time is accepted by Google only together with
    // singleEvents.
    std::string url = g.calendar_api_url + "/calendars/" + url_encode(calendar_id) +
                      "/events?singleEvents=true&orderBy=startTime&maxResults=2500&timeMin=" +
                      url_encode(format_instant(from)) +
                      "&timeMax=" + url_encode(format_instant(to));
    auto pages = fetch_pages(url, access_token, failure);
    if (!pages) return std::nullopt;
    std::vector<CalendarEvent> out;
    for (const auto& p : *pages)
        for (auto& e : parse_events(p, zone)) out.push_back(std::move(e));
    return out;
}

}  // namespace velmirano::google
