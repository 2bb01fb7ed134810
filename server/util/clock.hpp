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
/// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]" followed by "Z" or a "±HH:MM" offset of at most 14 hours,
/// for moments that `format_instant` writes back in the same form (UTC years 0000 to 9999).
std::optional<Instant> parse_instant(std::string_view text);
/// True for moments of UTC years 0000 to 9999, the ones an instant text can hold.
bool is_writable(Instant t);

/// True for a time of day written as two-digit hour, colon, two-digit minutes ("07:30").
bool is_time_of_day(std::string_view text);

}  // namespace velmirano
