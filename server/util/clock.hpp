#pragma once
// Instants on the wire are ISO 8601 UTC with milliseconds and "Z".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmirano {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

Instant now_instant();
std::string format_instant(Instant t);
/// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]" followed by "Z" or a "±HH:MM" offset.
std::optional<Instant> parse_instant(std::string_view text);

/// True for a time of day written as two-digit hour, colon, two-digit minutes ("07:30").
bool is_time_of_day(std::string_view text);

}  // namespace velmirano
