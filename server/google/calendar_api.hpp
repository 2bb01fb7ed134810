#pragma once
// Read-only use of the Google Calendar API: the calendar list and events, recurring ones expanded.

#include <date/tz.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "google/google_settings.hpp"
#include "util/clock.hpp"

namespace velmirano::google {

struct CalendarEntry {
    std::string id;
    std::string name;
    std::string description;
    bool primary = false;
};

struct CalendarEvent {
    std::string id;  // "google-" + Google's event id
    std::string title;
    Instant start;
    Instant end;
};

/// Parses one page of calendarList.list.
std::vector<CalendarEntry> parse_calendar_list(const nlohmann::json& page);
/// Parses one page of events.list. All-day events span local midnight to midnight in `zone`;
/// cancelled and malformed entries are left out.
std::vector<CalendarEvent> parse_events(const nlohmann::json& page, const date::time_zone* zone);

struct CalendarFailure {
    bool unauthorized = false;  // Google refused the access token
    std::string detail;
};

std::optional<std::vector<CalendarEntry>> list_calendars(const GoogleSettings& g,
                                                         const std::string& access_token,
                                                         CalendarFailure& failure);
std::optional<std::vector<CalendarEvent>> list_events(const GoogleSettings& g,
                                                      const std::string& access_token,
                                                      const std::string& calendar_id, Instant from,
                                                      Instant to, const date::time_zone* zone,
                                                      CalendarFailure& failure);

}  // namespace velmirano::google
