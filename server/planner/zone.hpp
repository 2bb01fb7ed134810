#pragma once
// Time zones for the planner. Every planner file includes the zone library through this header:
// Debian's libdate-tz is built to read the system's zoneinfo, and its headers must be told so or
// they describe another layout of the library's types.

#ifndef USE_OS_TZDB
#define USE_OS_TZDB 1
#endif
#include <date/tz.h>

#include <string_view>

namespace velmirano::planner {

/// The zone with this IANA name; the server's own zone when the name is empty or unknown (UTC when
/// even that cannot be read).
const date::time_zone* resolve_zone(std::string_view name);

}  // namespace velmirano::planner
