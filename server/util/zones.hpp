#pragma once
// The caller's time zone, as sent in X-Time-Zone.

#include <date/tz.h>

#include <string_view>

namespace velmirano {

/// The IANA zone of that name, or the server's own zone when the name is empty or unknown.
const date::time_zone* find_zone(std::string_view iana_name);

/// True when the name is one of the IANA database's zones (or links).
bool is_known_zone(std::string_view iana_name);

}  // namespace velmirano
